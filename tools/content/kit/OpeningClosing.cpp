// Defaults of the made gift's messages in English, Russian and Ukrainian, and the placeholders.
#include "tools/content/kit/OpeningClosing.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/files/CodePage1251.h"
#include "show/ShowMessages.h"
#include "tools/content/kit/AuthorTextFile.h"
#include "tools/content/kit/NearestCharacter.h"
#include "tools/content/writers/Typeface.h"

namespace {

struct Defaults {
  const char* title;
  const char* opening;
  const char* closingTitle;
  const char* closing;
};

// The language must match exactly; any other value, even an empty one, gets English. {length} and
// {date} stay in the text until MakeMessagesText fills them in.
Defaults DefaultsIn(const std::string& language) {
  if (language == "Russian")
    return {"Подарок для тебя",
            "Клавиши O и P меняют скорость бегущей строки.\n\nПодарок длится около {length}.\n\n{date}",
            "Конец", "Спасибо за просмотр!\n\nПока!"};
  if (language == "Ukrainian")
    return {"Подарунок для тебе",
            "Клавіші O та P змінюють швидкість рядка.\n\nПодарунок триває близько {length}.\n\n{date}",
            "Кінець", "Дякуємо за перегляд!\n\nБувай!"};
  return {"A gift for you", "Keys O and P change the speed of the scrolling text.\n\nThis gift lasts about {length}.\n\n{date}",
          "The End", "Thank you for watching!\n\nBye!"};
}

// The search resumes after the inserted value, so a value that contains the key is not expanded
// again. The key must not be empty, or the loop would find a match forever.
std::string Replaced(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// A text given on the command line: "\n" typed as two characters is a line break too.
std::string Lines(const std::string& text) { return Replaced(text, "\\n", "\n"); }

// Each character code page 1251 lacks, named with where it stands and what to write instead.
void CheckCharacters(const std::string& what, const std::string& utf8, MakeOutcome& outcome) {
  int line = 1, column = 0;
  for (const uint32_t cp : DecodeUtf8(utf8)) {
    ++column;
    if (cp == '\n') {
      ++line;
      column = 0;
      continue;
    }
    unsigned char byte = 0;
    // A carriage return passes, so files with Windows line ends are accepted, though it still
    // counts as a column.
    if (cp == '\r' || UnicodeToCp1251(cp, byte)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    const std::string nearest = NearestInCodePage(cp);
    // One error per occurrence, not per distinct character, so the author gets every place to
    // correct.
    outcome.errors.push_back(what + ", line " + std::to_string(line) + ", column " + std::to_string(column) +
                             ": \"" + Utf8Of(cp) + "\" (" + code + ") cannot be shown in a message box: " +
                             (nearest.empty() ? "leave it out" : "write \"" + nearest + "\""));
  }
}

}  // namespace

std::string MinutesIn(const std::string& language, double seconds) {
  // Rounds to the nearest minute but never below one: 20 seconds give 1, 90 seconds give 2.
  const long n = std::max(1L, std::lround(seconds / 60.0));
  // Russian and Ukrainian use the singular for numbers ending in 1 except those ending in 11: 21
  // takes it, 11 and 111 do not. The forms are genitive, to follow "около" and "близько" in the
  // default texts.
  const bool one = n % 10 == 1 && n % 100 != 11;
  const std::string number = std::to_string(n);
  if (language == "Russian") return number + (one ? " минуты" : " минут");
  if (language == "Ukrainian") return number + (one ? " хвилини" : " хвилин");
  return number + (n == 1 ? " minute" : " minutes");
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  const std::tm day = *std::localtime(&now);  // the tool's one thread asks
  char text[48];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
  return text;
}

// A messages file replaces the title, opening and closing given separately; without one, each that
// is empty falls back to its default. The closing title always comes from the defaults.
std::string MakeMessagesText(const MessagesMaterial& m, double showSeconds, const std::string& date,
                             MakeOutcome& outcome) {
  const Defaults d = DefaultsIn(m.language);
  std::string text;
  if (!m.file.empty()) {
    const AuthorText file = ReadAuthorText(m.file);
    if (!file.error.empty()) {
      outcome.errors.push_back(m.file + ": " + file.error);
      return {};
    }
    // Parsed only to prove that the file holds a message; the text itself goes on whole.
    ShowMessages none;
    if (!ParseShowMessages(file.utf8, none)) {
      outcome.errors.push_back(m.file + ": holds no \"[opening]\" or \"[closing]\" line, so no message");
      return {};
    }
    text = file.utf8;
  } else {
    text = "The show's opening and closing messages (made by giftshow-make; edit them as you like).\n"
           "After [opening] and [closing]: the title on one line, then the text.\n"
           "[opening]\n" + (m.title.empty() ? std::string(d.title) : Lines(m.title)) + "\n" +
           (m.opening.empty() ? std::string(d.opening) : Lines(m.opening)) + "\n[closing]\n" + d.closingTitle +
           "\n" + (m.closing.empty() ? std::string(d.closing) : Lines(m.closing)) + "\n";
  }
  // Placeholders are filled in the author's own file too, with the length worded in m.language.
  text = Replaced(Replaced(text, "{length}", MinutesIn(m.language, showSeconds)), "{date}", date);
  CheckCharacters(m.file.empty() ? "the messages" : m.file, text, outcome);
  // Errors already in outcome from earlier steps also make the result empty, not just those found
  // here.
  return outcome.errors.empty() ? text : std::string();
}
