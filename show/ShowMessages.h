// The opening and closing messages: the show's own, or those the folder's "messages.txt" gives.
#pragma once
#include <string>

inline constexpr const char* kMessagesFile = "messages.txt";

// The two message boxes' titles and texts, in code page 1251 with CR LF line breaks, as
// ShowMessage takes them.
struct ShowMessages {
  std::string openingTitle;
  std::string openingText;
  std::string closingTitle;
  std::string closingText;
};

// Puts in place the messages a messages file's text gives. A line "[opening]" or "[closing]"
// starts that message: its next line is the title, the lines after it the text (trailing blank
// lines dropped). Lines before the first such line are the author's notes and are ignored. The
// text is UTF-8 (a byte order mark is skipped; characters code page 1251 lacks become "?"), or,
// when it is no UTF-8, code page 1251 as it is. False, nothing changed, when it starts no message.
bool ParseShowMessages(const std::string& text, ShowMessages& messages);

// Called by the show once at start-up, before the opening message: the messages of the file in
// the current folder, when there is one; otherwise they stay as they are.
void ReadShowMessages(ShowMessages& messages);
