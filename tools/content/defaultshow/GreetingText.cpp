// The scroller's text: a warm greeting in code page 1251 with its markers placed by the clock.
#include "tools/content/defaultshow/GreetingText.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files/CodePage1251.h"

namespace {

// The words of the greeting, in UTF-8; the markers are placed into its spaces.
const char* const kGreetingWords =
    "здравствуй, мой самый дорогой человек! этот маленький праздник сделан только для "
    "тебя, от первой ноты до последней звезды! пусть эти строчки плывут перед тобой "
    "медленно, как снежинки за окном, а ты просто смотри, слушай музыку и улыбайся! "
    "сегодня хочется сказать тебе всё то, что обычно остаётся несказанным в суете "
    "дней; спасибо тебе за тепло и за терпение, за смех и за долгие разговоры до "
    "утра, за тишину, в которой нам так хорошо вдвоём! ты умеешь делать обычный день "
    "праздником, а трудный день - лёгким! пусть новый год принесёт тебе радость, "
    "крепкое здоровье и много света! пусть сбываются мечты, и большие, и совсем "
    "маленькие, о которых знаешь только ты! пусть дом будет полон смеха, музыки и "
    "запаха пирогов, а в сердце живёт весна даже в самую долгую зиму! желаю тебе "
    "смелых дорог и спокойных вечеров, добрых книг и неожиданных подарков! пусть "
    "каждое утро начинается с хорошей новости, а каждый вечер заканчивается улыбкой! "
    "не грусти, если что-то идёт не так - всё обязательно наладится, а я буду рядом! "
    "пусть звёзды над твоей головой горят ярче, а время бежит медленнее в счастливые "
    "минуты! обнимаю тебя крепко-крепко! с праздником, с новым счастьем!";

// The character at or nearest after target that is a space, searching outward; 0 when none.
int NearestSpace(const std::string& text, int target) {
  for (int d = 0; d < static_cast<int>(text.size()); ++d) {
    for (int p : {target + d, target - d}) {
      if (p >= 1 && p <= static_cast<int>(text.size()) && text[p - 1] == ' ') return p;
    }
  }
  return 0;
}

}  // namespace

long MarkerFrame(int position) {
  if (position <= kScrollerSlots - 1) return 1;
  return kFirstStepFrame + 1 + static_cast<long>(kFramesPerCharacter) * (position - kScrollerSlots);
}

namespace {

// The first "*" comes after the first background has rested for a while.
int FirstStarPosition(int plus) {
  const long restFrame = MarkerFrame(plus) + kDriftFrames + kDropInFrames;
  return plus + static_cast<int>((restFrame + kFirstRestFrames - MarkerFrame(plus)) / kFramesPerCharacter);
}

}  // namespace

int WordsNeededForStars(int minimumSpacing, int starCount) {
  return FirstStarPosition(kPlusPosition) + starCount * minimumSpacing;
}

std::string PlaceMarkers(std::string text, const MarkerPlan& plan) {
  // "+" a few words in: the card drifts away and the first background drops in 742 frames later.
  int plus = static_cast<int>(text.find('+') + 1);  // 0 when there is none
  if (plan.plus) {
    plus = NearestSpace(text, kPlusPosition);
    if (plus == 0) return {};
    text[plus - 1] = '+';
  }
  if (plan.ampersand) text += " &";
  const size_t found = text.find('&');
  const int ampersand = found == std::string::npos ? static_cast<int>(text.size()) + 1 : static_cast<int>(found) + 1;
  if (plan.stars) {
    // The twenty spread evenly up to the "&", so every background stays as long as the others.
    const int firstStar = FirstStarPosition(std::max(plus, 1));
    const double spacing = static_cast<double>(ampersand - firstStar) / std::max(plan.starCount, 1);
    for (int i = 0; i < plan.starCount; ++i) {
      const int target = firstStar + static_cast<int>(i * spacing + 0.5);
      const int star = NearestSpace(text, target);
      if (star == 0) return {};
      text[star - 1] = '*';
    }
  }
  // Blank slots after the "&" keep the text from starting over while the scene fades out.
  if (plan.ampersand) text.append(kTrailingBlanks, ' ');
  return text;
}

std::string MakeGreetingText() {
  std::string text;
  if (!Utf8ToCp1251(kGreetingWords, text)) return {};
  return PlaceMarkers(std::move(text));
}
