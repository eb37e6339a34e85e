// The credit pictures of the farewell roll: headings in gold, lines in pale rose, on black.
#include <algorithm>
#include <cmath>

#include "tools/content/ShowPictures.h"
#include "tools/content/Typeface.h"

namespace {

struct CreditLine {
  CreditStyle style;
  const char* text;  // UTF-8
};

// The roll stands headings and their lines 60 pixels apart (credits 1 to 8 in pairs), a heading
// and a list 100 pixels apart from credit 9, and the closing line alone at the end.
const CreditLine kCredits[kCreditCount] = {
    {CreditStyle::Title, "С любовью — для тебя"},
    {CreditStyle::Heading, "Музыка"},
    {CreditStyle::Line, "сочинена кодом, сыграна сердцем"},
    {CreditStyle::Heading, "Картинки"},
    {CreditStyle::Line, "розы, звёзды и лепестки из формул"},
    {CreditStyle::Heading, "Слова"},
    {CreditStyle::Line, "от всего сердца"},
    {CreditStyle::Heading, "Программа"},
    {CreditStyle::Line, "C++20, SDL2 и немного волшебства"},
    {CreditStyle::Title, "Спасибо"},
    {CreditStyle::Line, "за каждый тёплый день"},
    {CreditStyle::Line, "за смех и за тишину"},
    {CreditStyle::Line, "за долгие разговоры"},
    {CreditStyle::Line, "за чай на кухне в полночь"},
    {CreditStyle::Line, "за письма и звонки"},
    {CreditStyle::Line, "за терпение и заботу"},
    {CreditStyle::Line, "за то, что веришь в меня"},
    {CreditStyle::Line, "за прогулки под снегом"},
    {CreditStyle::Line, "за песни в дороге"},
    {CreditStyle::Line, "за светлые утра"},
    {CreditStyle::Line, "за то, что ты рядом"},
    {CreditStyle::Line, "за то, что ты есть"},
    {CreditStyle::Line, "за всё-всё-всё"},
    {CreditStyle::Closing, "С праздником! До новых встреч"},
};

struct StyleLook {
  const char* face;
  int size;       // pixels per em
  Colour top;     // colour at the top of the line
  Colour bottom;  // colour at the bottom
};

StyleLook LookOf(CreditStyle style) {
  switch (style) {
    case CreditStyle::Title:
      return {kBoldFace, 40, {255, 230, 140}, {255, 150, 90}};
    case CreditStyle::Heading:
      return {kBoldFace, 30, {255, 215, 110}, {240, 160, 60}};
    case CreditStyle::Closing:
      return {kSerifItalicFace, 38, {255, 220, 230}, {255, 140, 170}};
    case CreditStyle::Line:
      break;
  }
  return {kRegularFace, 28, {255, 240, 245}, {250, 190, 210}};
}

}  // namespace

Artwork MakeCreditPicture(int k) {
  if (k < 0 || k >= kCreditCount) return {};
  return MakeCreditPictureOf(kCredits[k].style, kCredits[k].text);
}

Artwork MakeCreditPictureOf(CreditStyle style, const std::string& text) {
  const StyleLook look = LookOf(style);
  constexpr int kPad = 6;  // pixels of black on each side
  // A line too wide for the screen is set smaller rather than cut off at the picture's edges.
  TextCoverage t;
  for (int size = look.size;; size -= 2) {
    if (!RenderTextLine(look.face, size, 1.0f, text, t) || t.width == 0) return {};
    if (t.width + 2 * kPad <= kCreditMaxWidth || size <= 12) break;
  }
  const int width = std::min(kCreditMaxWidth, t.width + 2 * kPad);
  const int height = std::min(kCreditMaxHeight, t.height);
  Artwork art = MakeArtwork(width, height, {});
  const int left = (width - t.width) / 2;
  for (int y = 0; y < height; ++y) {
    const Colour colour = MixColour(look.top, look.bottom, static_cast<float>(y) / height);
    for (int x = 0; x < t.width; ++x) {
      const float cover = t.coverage[static_cast<size_t>(y) * t.width + x] / 255.0f;
      BlendPixel(art, left + x, y, colour, cover);
    }
  }
  return art;
}
