// The messages file: sections give the opening and closing message, UTF-8 becomes the code page
// the message boxes take, and anything else leaves the show's own messages in place.
#include <gtest/gtest.h>

#include <string>

#include "show/ShowMessages.h"

namespace {

const ShowMessages kOwn{"own title", "own text", "own end", "own bye"};

struct ParseCase {
  const char* name;
  std::string file;
  bool parsed;
  ShowMessages expected;
};

TEST(ShowMessages, SectionsReplaceTheShowsOwnMessages) {
  const ParseCase cases[] = {
      {"both", "notes of the author\n[opening]\nGift for Anna\nHello!\n\nIt lasts 9 minutes.\n\n\n[closing]\nThe End\nBye!\n",
       true, {"Gift for Anna", "Hello!\r\n\r\nIt lasts 9 minutes.", "The End", "Bye!"}},
      {"CR LF and a byte order mark", "\xEF\xBB\xBF[Opening]\r\nTitle\r\nline one\r\nline two\r\n", true,
       {"Title", "line one\r\nline two", "own end", "own bye"}},
      {"closing only", "[closing]\n  Конец  \nПока!", true,
       {"own title", "own text", "  \xCA\xEE\xED\xE5\xF6  ", "\xCF\xEE\xEA\xE0!"}},
      {"a title alone", "[opening]\nJust a title", true, {"Just a title", "", "own end", "own bye"}},
      {"outside the code page", "[opening]\nFor Zoë 😀\n", true, {"For Zo? ?", "", "own end", "own bye"}},
      {"code page 1251 bytes", "[opening]\n\xCF\xF0\xE8\xE2\xE5\xF2\n", true, {"\xCF\xF0\xE8\xE2\xE5\xF2", "", "own end", "own bye"}},
      {"no section", "Gift for Anna\nHello", false, kOwn},
      {"empty", "", false, kOwn},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowMessages m = kOwn;
    EXPECT_EQ(ParseShowMessages(c.file, m), c.parsed);
    EXPECT_EQ(m.openingTitle, c.expected.openingTitle);
    EXPECT_EQ(m.openingText, c.expected.openingText);
    EXPECT_EQ(m.closingTitle, c.expected.closingTitle);
    EXPECT_EQ(m.closingText, c.expected.closingText);
  }
}

}  // namespace
