// From the author's UTF-8 message to the scroller's code page 1251 line, with its markers.
#include "tools/content/kit/AuthorMessage.h"

#include <algorithm>
#include <cstdio>

#include "platform/Presentation.h"
#include "show/Catalogue.h"
#include "platform/files/CodePage1251.h"
#include "tools/content/defaultshow/GreetingText.h"
#include "tools/content/kit/NearestCharacter.h"

namespace {

// Characters between two "*" at least: about eight seconds a background at the starting speed.
constexpr int kMinimumStarSpacing = 32;
// Closer only before an "&" the author placed early, so every background is still seen a while.
constexpr int kClosestStarSpacing = 8;
constexpr const char* kRepeatGap = "   ";
// Bytes an author rarely writes, tried first as stand-ins; any other unused one after them.
constexpr unsigned char kPreferredStandIns[] = {0xA6, 0xAC, 0xA4, 0x86, 0x87, 0x89, 0xB6, 0xB5};

// Decodes one UTF-8 character at i and moves past it; -1 for a malformed sequence (i then moves
// on by one byte).
int32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  const int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
  if (more < 0 || i + static_cast<size_t>(more) >= s.size()) {
    ++i;
    return -1;
  }
  int32_t cp = b & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  constexpr int32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  i += static_cast<size_t>(more) + 1;
  if (cp < kLeast[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
  return cp;
}

std::string Where(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

std::string Describe(int32_t cp) {
  char text[32];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return "\"" + Utf8Of(static_cast<uint32_t>(cp)) + "\" (" + text + ")";
}

std::string Suggestion(int32_t cp) {
  const std::string nearest = NearestInCodePage(static_cast<uint32_t>(cp));
  if (nearest.empty()) return "leave it out";
  if (nearest == " ") return "write a space";
  return "write \"" + nearest + "\"";
}

bool IsMarker(char c) { return c == '+' || c == '*' || c == '&'; }

// Characters that stand in for others: the author's markers unless they are markers, and "_",
// which the scroller never draws. Each gets an unused byte that can carry an extra glyph.
bool TakeStandIns(std::string& words, bool handMarkers, std::vector<StandIn>& standIns) {
  bool used[256] = {};
  for (const char c : words) used[static_cast<unsigned char>(c)] = true;
  std::vector<unsigned char> free;
  for (const unsigned char b : kPreferredStandIns)
    if (!used[b]) free.push_back(b);
  for (const char c : extraGlyphChars) {
    const auto b = static_cast<unsigned char>(c);
    if (!used[b] && std::find(free.begin(), free.end(), b) == free.end()) free.push_back(b);
  }
  for (const char original : std::string("+*&_")) {
    if (!used[static_cast<unsigned char>(original)] || (handMarkers && IsMarker(original))) continue;
    if (free.empty()) return false;
    const unsigned char byte = free.front();
    free.erase(free.begin());
    standIns.push_back({byte, static_cast<uint32_t>(original)});
    std::replace(words.begin(), words.end(), original, static_cast<char>(byte));
  }
  return true;
}

}  // namespace

MessageResult MakeMessageText(const std::string& utf8, const MessageOptions& options) {
  MessageResult result;
  std::string words;
  int line = 1, column = 0;
  bool pendingSpace = false;  // a line break or tab waits to become one space between words
  std::string ampersandAt;    // where the author's first "&" stands
  size_t i = 0;
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  while (i < utf8.size()) {
    const int32_t cp = NextCodePoint(utf8, i);
    ++column;
    if (cp == '\r') continue;
    if (cp == '\n') {
      ++line;
      column = 0;
      pendingSpace = true;
      continue;
    }
    if (cp == '\t') {
      pendingSpace = true;
      continue;
    }
    if (cp < 0) {
      result.errors.push_back(Where(line, column) + "not UTF-8 (save the message as UTF-8)");
      continue;
    }
    unsigned char byte = 0;
    if (cp < 0x20 || cp == 0x7F) {
      result.errors.push_back(Where(line, column) + "a control character, which the scroller cannot show");
      continue;
    }
    if (!UnicodeToCp1251(static_cast<uint32_t>(cp), byte)) {
      result.errors.push_back(Where(line, column) + Describe(cp) +
                              " is not in code page 1251, the show's text encoding: " + Suggestion(cp));
      continue;
    }
    if (cp == '&' && words.find('&') == std::string::npos) ampersandAt = Where(line, column);
    if (pendingSpace && !words.empty() && words.back() != ' ') words += ' ';
    pendingSpace = false;
    words += static_cast<char>(byte);
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  if (words.empty() && result.errors.empty()) result.errors.push_back("the message is empty");
  if (!result.errors.empty()) return result;
  if (!TakeStandIns(words, options.handMarkers, result.standIns)) {
    result.errors.push_back("the message uses every character of the code page: none is left to draw its \"+\", \"*\", \"&\" or \"_\"");
    return result;
  }

  const size_t amp = words.find('&');
  if (amp != std::string::npos && words.find_first_not_of(' ', amp + 1) != std::string::npos)
    result.earlyEnd = ampersandAt.substr(0, ampersandAt.size() - 2);
  MarkerPlan plan;
  plan.plus = words.find('+') == std::string::npos;
  plan.stars = words.find('*') == std::string::npos;
  plan.ampersand = words.find('&') == std::string::npos;
  // As many "*" as fit a fair distance apart, at least one for each background after the first;
  // too short for those, the words again after a gap.
  const int fewest = std::clamp(options.backgrounds, 1, kStarCount + 1) - 1;
  if (plan.stars && plan.ampersand) {
    const std::string once = words;
    while (static_cast<int>(words.size()) < WordsNeededForStars(kMinimumStarSpacing, fewest)) {
      words += kRepeatGap + once;
      ++result.repeats;
    }
    if (plan.plus && words.find(' ') == std::string::npos) words += kRepeatGap;
  }
  if (plan.stars) {
    // Before the author's own "&" there is only so much room: closer together when they must.
    const int room = plan.ampersand ? static_cast<int>(words.size()) : static_cast<int>(words.find('&'));
    plan.starCount = 0;
    while (plan.starCount < kStarCount && room >= WordsNeededForStars(kMinimumStarSpacing, plan.starCount + 1))
      ++plan.starCount;
    while (plan.starCount < fewest && room >= WordsNeededForStars(kClosestStarSpacing, plan.starCount + 1))
      ++plan.starCount;
  }
  result.text = PlaceMarkers(words, plan);
  result.stars = static_cast<int>(std::count(result.text.begin(), result.text.end(), '*'));
  if (result.text.empty() && !plan.ampersand)
    result.errors.push_back("the message is too short before its \"&\" (which ends the greeting) for the \"*\" "
                            "background changes: write more, or place the \"*\" yourself");
  else if (result.text.empty())
    result.errors.push_back("the message has too few spaces between its words for the markers");
  if (result.text.size() > static_cast<size_t>(kTextBufferSize - 1))
    result.errors.push_back("the message is longer than the show's " + std::to_string(kTextBufferSize - 1) +
                            " characters");
  return result;
}

std::string LanguageOf(const std::string& utf8) {
  bool cyrillic = false;
  for (size_t i = 0; i < utf8.size();) {
    const int32_t cp = NextCodePoint(utf8, i);
    if (cp == 0x0456 || cp == 0x0406 || cp == 0x0457 || cp == 0x0407 || cp == 0x0454 || cp == 0x0404 ||
        cp == 0x0491 || cp == 0x0490)
      return "Ukrainian";
    if (cp >= 0x0400 && cp <= 0x04FF) cyrillic = true;
  }
  return cyrillic ? "Russian" : "English";
}
