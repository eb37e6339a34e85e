// The author's message in the scroller: their "+", "*", "&" and "_" shown as written through
// stand-in bytes, markers placed only by the kit (or by hand when asked), as few repeats as the
// backgrounds need, text files in any common encoding, and the nearest character suggested.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "show/Catalogue.h"
#include "platform/files/CodePage1251.h"
#include "tools/content/kit/AuthorMessage.h"
#include "tools/content/kit/AuthorTextFile.h"

namespace {

int Count(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

// The character each byte of the text shows: its own, or the one it stands in for.
std::string Shown(const MessageResult& m) {
  std::string out;
  for (const char c : m.text) {
    uint32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(c));
    for (const StandIn& s : m.standIns)
      if (s.byte == static_cast<unsigned char>(c)) cp = s.character;
    out += Utf8Of(cp);
  }
  return out;
}

struct MarkerCase {
  const char* name;
  const char* message;
  const char* shownAsWritten;  // must appear in the shown text
};

TEST(AuthorMessage, TheAuthorsMarkerCharactersShowAsWritten) {
  const MarkerCase cases[] = {
      {"plus and stars", "We love you 1000+ times, Grandma! Big *hugs*", "1000+ times, Grandma! Big *hugs*"},
      {"an early ampersand", "Tom & Jerry send their love, and so do we all.", "Tom & Jerry send"},
      {"underscore", "Happy 80th_birthday, dear friend of ours!", "80th_birthday"},
      {"all four", "A+B=C * D & E_F and so on", "A+B=C * D & E_F"},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MessageResult m = MakeMessageText(c.message);
    ASSERT_TRUE(m.errors.empty()) << m.errors.front();
    // Exactly the kit's markers act: one "+", the "*" changes, one "&" after the words.
    EXPECT_EQ(Count(m.text, '+'), 1);
    EXPECT_EQ(Count(m.text, '*'), 20);
    EXPECT_EQ(m.stars, 20);
    EXPECT_EQ(Count(m.text, '&'), 1);
    EXPECT_EQ(Count(m.text, '_'), 0) << "the scroller never draws a \"_\" of the text";
    EXPECT_GT(m.text.find('&'), m.text.rfind('*'));
    EXPECT_TRUE(m.earlyEnd.empty());
    EXPECT_NE(Shown(m).find(c.shownAsWritten), std::string::npos) << Shown(m);
    // Every stand-in is a byte that can carry an extra glyph and that the words do not use.
    for (const StandIn& s : m.standIns) {
      EXPECT_NE(extraGlyphChars.find(static_cast<char>(s.byte)), std::string::npos);
      const std::string text = c.message;
      EXPECT_EQ(text.find(Utf8Of(Cp1251ToUnicode(s.byte))), std::string::npos);
    }
  }
}

TEST(AuthorMessage, HandPlacedMarkersStayWhereTheAuthorPutThem) {
  std::string words = "one +two";
  for (int i = 0; i < 20; ++i) words += " word*";
  words += " end& ";
  MessageOptions hand;
  hand.handMarkers = true;
  const MessageResult m = MakeMessageText(words, hand);
  ASSERT_TRUE(m.errors.empty());
  EXPECT_EQ(m.text, words.substr(0, words.size() - 1));
  EXPECT_TRUE(m.standIns.empty());
  EXPECT_TRUE(m.earlyEnd.empty()) << "nothing but blanks after the \"&\"";
  EXPECT_EQ(MakeMessageText("Tom\n& Jerry", hand).earlyEnd, "line 2, column 1") << "words after the \"&\"";
  // By hand, "_" still shows as written.
  const MessageResult under = MakeMessageText("snake_case + more words here", hand);
  ASSERT_EQ(under.standIns.size(), 1u);
  EXPECT_EQ(under.standIns[0].character, static_cast<uint32_t>('_'));
}

TEST(AuthorMessage, ShortMessagesRepeatOnlyAsMuchAsTheBackgroundsNeed) {
  const std::string sentence = "Happy birthday, dear Anna, with love from all of us!";
  MessageOptions options;
  int previous = 0;
  for (const int backgrounds : {1, 3, 8, 21}) {
    SCOPED_TRACE(backgrounds);
    options.backgrounds = backgrounds;
    const MessageResult m = MakeMessageText(sentence, options);
    ASSERT_TRUE(m.errors.empty());
    EXPECT_GE(m.stars, backgrounds - 1) << "every background shown";
    EXPECT_EQ(Count(m.text, '*'), m.stars);
    EXPECT_GE(m.repeats, previous) << "more backgrounds, more words";
    previous = m.repeats;
  }
  options.backgrounds = 1;
  EXPECT_LE(MakeMessageText(sentence, options).repeats, 3) << "one photo needs the words only a few times";
  options.backgrounds = 21;
  EXPECT_GE(MakeMessageText(sentence, options).repeats, 10);
  // A long message is never repeated and gets all twenty changes whatever the photos.
  std::string longer;
  for (int i = 0; i < 30; ++i) longer += sentence + " ";
  options.backgrounds = 2;
  const MessageResult l = MakeMessageText(longer, options);
  EXPECT_EQ(l.repeats, 1);
  EXPECT_EQ(l.stars, 20);
}

TEST(AuthorMessage, CharactersOutsideTheCodePageSuggestTheNearest) {
  const MessageResult m = MakeMessageText("Zoë′s naïve café\nStraße 😀");
  ASSERT_EQ(m.errors.size(), 6u);
  EXPECT_NE(m.errors[0].find("line 1, column 3: \"ë\" (U+00EB)"), std::string::npos) << m.errors[0];
  EXPECT_NE(m.errors[0].find("write \"e\""), std::string::npos) << m.errors[0];
  EXPECT_NE(m.errors[1].find("write \"'\""), std::string::npos) << m.errors[1];
  EXPECT_NE(m.errors[2].find("write \"i\""), std::string::npos) << m.errors[2];
  EXPECT_NE(m.errors[3].find("write \"e\""), std::string::npos) << m.errors[3];
  EXPECT_NE(m.errors[4].find("line 2, column 5: \"ß\" (U+00DF)"), std::string::npos) << m.errors[4];
  EXPECT_NE(m.errors[4].find("write \"ss\""), std::string::npos) << m.errors[4];
  EXPECT_NE(m.errors[5].find("leave it out"), std::string::npos) << m.errors[5];
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  const char* utf8;  // nullptr: refused
  bool noted;
};

std::string Utf16(const std::u16string& s, bool big, bool mark) {
  std::string out;
  if (mark) out += big ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : s) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += big ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST(AuthorTextFile, CommonEncodingsAreReadAndOthersNamedOnce) {
  const EncodingCase cases[] = {
      {"UTF-8", "Hi, Мама!", "Hi, Мама!", false},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBFHi", "Hi", false},
      {"UTF-16 little-endian (Notepad's Unicode)", Utf16(u"Hi, Мама!\r\n", false, true), "Hi, Мама!\r\n", true},
      {"UTF-16 big-endian", Utf16(u"Hi, Мама!", true, true), "Hi, Мама!", true},
      {"UTF-16 without a mark", Utf16(u"Dear Anna, happy birthday", false, false), "Dear Anna, happy birthday", true},
      {"code page 1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE0\xEC\xE0!", "Привет, мама!", true},
      {"code page 1252 (Western)", "Caf\xE9 au lait", nullptr, false},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const AuthorText t = DecodeAuthorText(c.bytes);
    if (c.utf8 == nullptr) {
      EXPECT_TRUE(t.utf8.empty());
      EXPECT_NE(t.error.find("line 1, column 4"), std::string::npos) << t.error;
      EXPECT_NE(t.error.find("save it as UTF-8"), std::string::npos) << t.error;
      continue;
    }
    EXPECT_TRUE(t.error.empty()) << t.error;
    EXPECT_EQ(t.utf8, c.utf8);
    EXPECT_EQ(!t.note.empty(), c.noted) << t.note;
  }
}

}  // namespace
