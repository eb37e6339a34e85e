// The author's message (UTF-8, any length, any lines) made into the scroller's text line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A byte of the text whose glyph picture draws another character: the author's "+", "*", "&" and
// "_" go into the text as unused bytes of the code page, so they show as written and never act
// as markers (the scroller acts on "+", "*", "&" and never draws "_").
struct StandIn {
  unsigned char byte = 0;  // the byte in the text
  uint32_t character = 0;  // the character its glyph picture draws
};

struct MessageOptions {
  bool handMarkers = false;  // "+", "*", "&" in the message are the scene's markers, as in the text file
  int backgrounds = 21;      // different backgrounds there are to show, 1..21
};

struct MessageResult {
  std::string text;                 // the line for the file "text", code page 1251
  std::vector<std::string> errors;  // "line L, column C: ..." for each character that cannot go in
  int repeats = 1;                  // times the words were written, so the backgrounds keep time
  int stars = 0;                    // "*" in the text: background changes after the first
  std::string earlyEnd;             // "line L, column C" of an "&" the author wrote with words after it
  std::vector<StandIn> standIns;    // bytes of the text drawn as other characters
};

// Lines are joined by single spaces, tabs become spaces. Every character must exist in code page
// 1251: each one that does not is reported with its line and column (counted in characters from
// 1) and the nearest one that fits, never dropped. The markers are placed as in the default show:
// "+" a few words in, the "*" spread evenly, "&" after the words. There are as many "*" as the
// words give room for at a fair distance apart (up to twenty), and at least enough to show every
// background once; a message too short for those is repeated until it is long enough. With
// handMarkers, the markers the author wrote stay and only the kinds left out are placed.
MessageResult MakeMessageText(const std::string& utf8, const MessageOptions& options = {});
// The language of a text by its letters: "Ukrainian" (Cyrillic with і, ї, є or ґ), "Russian"
// (other Cyrillic) or "English" (anything else).
std::string LanguageOf(const std::string& utf8);
