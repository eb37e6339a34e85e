// The author's message (UTF-8, any length, any lines) made into the scroller's text line.
#pragma once
#include <string>
#include <vector>

struct MessageResult {
  std::string text;                 // the line for the file "text", code page 1251
  std::vector<std::string> errors;  // "line L, column C: ..." for each character that cannot go in
  int repeats = 1;                  // times the words were written, so the backgrounds keep time
  std::string earlyEnd;             // "line L, column C" of an "&" the author wrote with words after it
};

// Lines are joined by single spaces, tabs become spaces, a byte order mark is dropped. Every
// character must exist in code page 1251: each one that does not is reported with its line and
// column (counted in characters from 1), never dropped. Markers ("+", "*", "&") the author wrote
// are kept as written; where none of a kind was written, it is placed as in the default show, and
// a message too short for twenty "*" a fair distance apart is repeated until it is long enough.
MessageResult MakeMessageText(const std::string& utf8);
