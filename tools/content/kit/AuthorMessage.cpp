// From the author's UTF-8 message to the scroller's code page 1251 line, with its markers.
#include "tools/content/kit/AuthorMessage.h"

#include <cstdint>
#include <cstdio>

#include "platform/Presentation.h"
#include "show/CodePage1251.h"
#include "tools/content/defaultshow/GreetingText.h"

namespace {

// Characters between two "*" at least: about eight seconds a background at the starting speed.
constexpr int kMinimumStarSpacing = 32;
constexpr const char* kRepeatGap = "   ";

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

}  // namespace

MessageResult MakeMessageText(const std::string& utf8) {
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
                              " is not in code page 1251, the show's text encoding");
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

  const size_t amp = words.find('&');
  if (amp != std::string::npos && words.find_first_not_of(' ', amp + 1) != std::string::npos)
    result.earlyEnd = ampersandAt.substr(0, ampersandAt.size() - 2);
  MarkerPlan plan;
  plan.plus = words.find('+') == std::string::npos;
  plan.stars = words.find('*') == std::string::npos;
  plan.ampersand = words.find('&') == std::string::npos;
  // Too short for the backgrounds to keep time: the words again, after a gap.
  if (plan.stars && plan.ampersand) {
    const std::string once = words;
    while (static_cast<int>(words.size()) < WordsNeededForStars(kMinimumStarSpacing)) {
      words += kRepeatGap + once;
      ++result.repeats;
    }
    if (plan.plus && words.find(' ') == std::string::npos) words += kRepeatGap;
  }
  result.text = PlaceMarkers(words, plan);
  if (result.text.empty() && !plan.ampersand)
    result.errors.push_back("the message is too short before its \"&\" (which ends the greeting) for twenty "
                            "\"*\" background changes: write more, or place the \"*\" yourself");
  else if (result.text.empty())
    result.errors.push_back("the message has too few spaces between its words for the markers");
  if (result.text.size() > static_cast<size_t>(kTextBufferSize - 1))
    result.errors.push_back("the message is longer than the show's " + std::to_string(kTextBufferSize - 1) +
                            " characters");
  return result;
}
