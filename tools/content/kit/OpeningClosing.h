// The made gift's own opening and closing messages: written into the folder's messages file,
// with the show's real length and the day it was made filled in.
#pragma once
#include <string>

#include "tools/content/kit/MakeOutcome.h"

struct MessagesMaterial {
  std::string file;      // a messages file of the author's ("[opening]", "[closing]" sections)
  std::string title;     // the opening message's title
  std::string opening;   // the opening message's text ("\n" or a line break between lines)
  std::string closing;   // the closing message's text
  std::string language;  // "English", "Russian" or "Ukrainian": the defaults' language
};

// The messages file's text: the author's file or texts where given, the defaults in the
// language otherwise. "{length}" in any of them becomes the show's length in minutes as the
// language says it ("12 minutes"), "{date}" the day (DD.MM.YYYY). Errors name characters that
// code page 1251, in which the show shows its messages, cannot hold.
std::string MakeMessagesText(const MessagesMaterial& m, double showSeconds, const std::string& date,
                             MakeOutcome& outcome);
// "12 minutes" in the language, rounded to whole minutes (at least 1).
std::string MinutesIn(const std::string& language, double seconds);
// Today as DD.MM.YYYY.
std::string Today();
