// The author's show: photos chosen for the slots, messages turned into the scroller's line with
// their markers, errors with line and column, the folder guard, a font without Cyrillic, what is
// taken from the default show, and a whole show made from photos and an English message that the
// folder check finds ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/decode/PictureDecode.h"
#include "platform/Presentation.h"
#include "show/Catalogue.h"
#include "support/TestFiles.h"
#include "tools/check/FolderReport.h"
#include "tools/content/defaultshow/GreetingText.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/kit/AuthorMessage.h"
#include "tools/content/kit/AuthorShow.h"
#include "tools/content/writers/PictureWriter.h"

namespace {

using testsupport::TempFolder;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Count(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

TEST(AuthorShow, PhotosForTheTwentyOneSlots) {
  EXPECT_EQ(PhotoForSlot(1, 21), std::vector<int>(21, 0));
  const std::vector<int> five = PhotoForSlot(5, 21);
  EXPECT_EQ(std::vector<int>(five.begin(), five.begin() + 7), (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
  const std::vector<int> same = PhotoForSlot(21, 21);
  for (int i = 0; i < 21; ++i) EXPECT_EQ(same[i], i);
  for (int count : {22, 42, 100, 1000}) {
    const std::vector<int> many = PhotoForSlot(count, 21);
    EXPECT_EQ(many.front(), 0);
    EXPECT_EQ(many.back(), count - 1);
    for (int i = 1; i < 21; ++i) EXPECT_GT(many[i], many[i - 1]) << count;
    // Even: neighbouring gaps differ by at most one photo.
    for (int i = 2; i < 21; ++i)
      EXPECT_LE(std::abs((many[i] - many[i - 1]) - (many[i - 1] - many[i - 2])), 1) << count;
  }
}

TEST(AuthorShow, MessagesWithoutMarkersGetThemAsTheDefaultShowPlacesThem) {
  const std::string english = "Happy birthday, dear Anna! May your year be full of light, music and joy.\n"
                              "With love from all of us.\n";
  const MessageResult e = MakeMessageText(english);
  ASSERT_TRUE(e.errors.empty());
  EXPECT_EQ(Count(e.text, '+'), 1);
  EXPECT_EQ(Count(e.text, '*'), 20);
  EXPECT_EQ(Count(e.text, '&'), 1);
  EXPECT_GT(e.repeats, 1) << "a short message is repeated so the backgrounds keep time";
  const size_t amp = e.text.find('&');
  EXPECT_EQ(e.text.size() - amp - 1, static_cast<size_t>(kTrailingBlanks));
  EXPECT_LT(e.text.find('+'), e.text.find('*'));
  EXPECT_LT(e.text.rfind('*'), amp);
  EXPECT_EQ(e.text.find('\n'), std::string::npos);
  EXPECT_NE(e.text.find("light, music"), std::string::npos);
  EXPECT_NE(e.text.find("joy. With love"), std::string::npos) << "lines joined by one space";
  // Stars at least the minimum apart, so each background stays a while.
  std::vector<size_t> stars;
  for (size_t i = 0; i < e.text.size(); ++i)
    if (e.text[i] == '*') stars.push_back(i);
  for (size_t i = 1; i < stars.size(); ++i) EXPECT_GE(stars[i] - stars[i - 1], 28u);

  // A long Russian message: code page 1251 bytes, written once, markers as in the default show.
  std::string russian;
  for (int i = 0; i < 40; ++i) russian += "Дорогая мама, с праздником тебя и всего самого светлого! ";
  const MessageResult r = MakeMessageText(russian);
  ASSERT_TRUE(r.errors.empty());
  EXPECT_EQ(r.repeats, 1);
  EXPECT_EQ(r.text.compare(0, 8, "\xC4\xEE\xF0\xEE\xE3\xE0\xFF "), 0) << "Дорогая in code page 1251";
  EXPECT_EQ(Count(r.text, '*'), 20);
  EXPECT_EQ(r.text.find('+') + 1, 27u) << "the space nearest position 28";
}

TEST(AuthorShow, CharactersOutsideTheCodePageAreReportedWithLineAndColumn) {
  const MessageResult m = MakeMessageText("Hello\nCafé au lait 😀\nok \x01");
  ASSERT_EQ(m.errors.size(), 3u);
  EXPECT_NE(m.errors[0].find("line 2, column 4: \"é\" (U+00E9)"), std::string::npos) << m.errors[0];
  EXPECT_NE(m.errors[1].find("line 2, column 14: \"😀\" (U+1F600)"), std::string::npos) << m.errors[1];
  EXPECT_NE(m.errors[2].find("line 3, column 4: a control character"), std::string::npos) << m.errors[2];
  EXPECT_TRUE(m.text.empty());
  EXPECT_NE(MakeMessageText("ab\xFF" "cd").errors.at(0).find("line 1, column 3: not UTF-8"), std::string::npos);
  EXPECT_FALSE(MakeMessageText(" \n\n").errors.empty()) << "an empty message";
  // Characters of the code page beyond ASCII and Russian go in as their bytes.
  const MessageResult euro = MakeMessageText("Price: 5 € — «yes» №1");
  ASSERT_TRUE(euro.errors.empty());
  EXPECT_NE(euro.text.find("5 \x88 \x97 \xAByes\xBB \xB9" "1"), std::string::npos);
}

TEST(AuthorShow, WritesOnlyIntoFoldersThatHoldNothingElse) {
  TempFolder folder;
  std::vector<std::string> others;
  EXPECT_TRUE(HoldsOnlyShowFiles(folder.PathOf("new"), others)) << "a folder still to be made";
  EXPECT_TRUE(HoldsOnlyShowFiles(folder.path().string(), others));
  folder.WriteText("text", "x");
  folder.WriteText("scr5.scr", "x");
  folder.WriteText("u+0041.scr", "x");
  folder.WriteText("messages.txt", "x");
  EXPECT_TRUE(HoldsOnlyShowFiles(folder.path().string(), others));
  folder.WriteText("holiday.jpg", "x");
  EXPECT_FALSE(HoldsOnlyShowFiles(folder.path().string(), others));
  EXPECT_EQ(others, std::vector<std::string>{"holiday.jpg"});
}

// Photos of odd sizes and orientations and an English message: a show whose backgrounds are the
// photos, with a glyph for every letter, that the folder check finds ready.
TEST(AuthorShow, PhotosAndAnEnglishMessageMakeAReadyShow) {
  TempFolder material, show;
  std::filesystem::create_directory(material.path() / "photos");
  const Colour colours[] = {{200, 40, 40}, {40, 160, 60}, {50, 60, 200}};
  const int sizes[][2] = {{1200, 900}, {500, 1000}, {333, 777}};
  for (int i = 0; i < 3; ++i) {
    const Artwork photo = MakeArtwork(sizes[i][0], sizes[i][1], colours[i]);
    material.Write("photos/p" + std::to_string(i) + (i == 2 ? ".PNG" : ".jpg"),
                   i == 2 ? EncodePng(photo) : EncodeJpeg(photo));
  }
  material.WriteText("photos/readme.txt", "not a photo");
  material.WriteText("message.txt", "Happy Birthday, Quentin!\nZebras, jazz and XYLOPHONES.\n");
  AuthorMaterial m;
  m.photos = material.PathOf("photos");
  m.message = material.PathOf("message.txt");
  MakeOutcome outcome;
  const std::vector<ShowFile> files = MakeAuthorShowFiles(m, outcome);
  ASSERT_TRUE(outcome.errors.empty()) << outcome.errors.front();
  ASSERT_TRUE(WriteShowFiles(files, show.path().string()));

  // Backgrounds: the three photos in turn, each 640 x 480.
  for (int n = 0; n < 21; ++n) {
    const std::string name = n == 0 ? "scr.scr" : "scr" + std::to_string(n - 1) + ".scr";
    std::vector<uint8_t> bytes = ReadBytes(show.PathOf(name));
    DecodedPicture d;
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), kEveryPictureFormat, d)) << name;
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 480);
    const Colour c = UnpackColour(d.pixels[240 * 640 + 320]);
    EXPECT_NEAR(c.r, colours[n % 3].r, 6) << name;
    EXPECT_NEAR(c.b, colours[n % 3].b, 6) << name;
  }
  const std::vector<uint8_t> textBytes = ReadBytes(show.PathOf("text"));
  const std::string text(textBytes.begin(), textBytes.end());
  EXPECT_EQ(text.rfind("Happy Birthday, Quentin!+Zebras, jazz and XYLOPHONES.   Happy", 0), 0u) << text;
  EXPECT_EQ(Count(text, '&'), 1);
  EXPECT_GE(Count(text, '*'), 2) << "at least one change for each photo after the first";
  // Every letter has its glyph file: capitals and Latin letters as extra glyphs.
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '+' || c == '*' || c == '&') continue;
    EXPECT_TRUE(std::filesystem::exists(show.path() / GlyphFileName(c))) << "no glyph for " << ch;
  }
  const FolderReport report = CheckShowFolder(show.path().string());
  std::string problems;
  for (const Finding& f : report.findings)
    if (f.severity == Severity::problem) problems += f.subject + ": " + f.message + "\n";
  EXPECT_TRUE(report.Ready()) << problems;
}

// A decorative font without Cyrillic: fine for an English message (the glyph set's Cyrillic
// letters, never shown, come from DejaVu); a Russian message names the letters it lacks, once.
TEST(AuthorShow, AFontWithoutCyrillicServesAnEnglishGift) {
  const std::string font = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "fonts-comic-neue is not installed";
  TempFolder material;
  material.WriteText("english.txt", "Happy birthday, Grandma! We love you 1000+ times.\n");
  material.WriteText("russian.txt", "С днём рождения, бабушка!\n");
  AuthorMaterial m;
  m.font = font;
  m.message = material.PathOf("english.txt");
  MakeOutcome english;
  const std::vector<ShowFile> files = MakeAuthorShowFiles(m, english);
  ASSERT_TRUE(english.errors.empty()) << english.errors.front();
  int glyphs = 0;
  for (const ShowFile& f : files) glyphs += f.isGlyph && !f.bytes.empty();
  EXPECT_GE(glyphs, static_cast<int>(glyphChars.size()) + 10);
  m.message = material.PathOf("russian.txt");
  MakeOutcome russian;
  MakeAuthorShowFiles(m, russian);
  ASSERT_EQ(russian.errors.size(), 1u);
  EXPECT_NE(russian.errors[0].find("has no \"а\" \"б\" \"д\""), std::string::npos) << russian.errors[0];
  EXPECT_NE(russian.errors[0].find("\"С\""), std::string::npos) << russian.errors[0];
  EXPECT_EQ(russian.errors[0].find("\"ц\""), std::string::npos) << "only the letters the message shows";
  EXPECT_NE(russian.errors[0].find("which the message shows"), std::string::npos) << russian.errors[0];
}

// What the author leaves out: the default show's parts, named; credits never in another language
// than the author's message.
TEST(AuthorShow, WhatTheAuthorLeavesOutIsNamedAndNeverInAnotherLanguage) {
  TempFolder material;
  material.WriteText("message.txt", "Happy birthday, Grandma! With love from all of us.\n");
  AuthorMaterial m;
  m.message = material.PathOf("message.txt");
  MakeOutcome outcome;
  const std::vector<ShowFile> files = MakeAuthorShowFiles(m, outcome);
  ASSERT_TRUE(outcome.errors.empty()) << outcome.errors.front();
  EXPECT_EQ(outcome.defaults, (std::vector<std::string>{"the backgrounds (its 21 pictures)", "the swinging card",
                                                        "the greeting's music", "the farewell's music"}));
  EXPECT_EQ(m.messages.language, "English");
  const auto english = std::find_if(outcome.notes.begin(), outcome.notes.end(), [](const std::string& n) {
    return n.find("no credits given: a short English roll") == 0;
  });
  EXPECT_NE(english, outcome.notes.end());
  for (const ShowFile& f : files)
    if (f.name == "c0.scr") {
      EXPECT_NE(f.picture.pixels, MakeCreditPicture(0).pixels) << "not the Russian title";
    }
  // Without a message, the default show's Russian text and credits go together, and are named.
  AuthorMaterial nothing;
  MakeOutcome none;
  MakeAuthorShowFiles(nothing, none);
  EXPECT_NE(std::find(none.defaults.begin(), none.defaults.end(), "the message (Russian)"), none.defaults.end());
  EXPECT_NE(std::find(none.defaults.begin(), none.defaults.end(), "the credits (Russian)"), none.defaults.end());
}

}  // namespace
