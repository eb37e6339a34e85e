// The resource catalogue: picture numbers, keys, quads, numbered and glyph file names, the text,
// and the farewell loading over what the greeting left.
#include <gtest/gtest.h>

#include <string>

#include "farewell/FarewellState.h"
#include "greeting/GreetingState.h"
#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "show/Catalogue.h"
#include "tests/show/ShowFiles.h"

namespace {

using showtest::Bmp;
using showtest::TempFolder;

constexpr uint32_t kGlyphKey = 0xFEFEFE;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// UTF-8 form of a code page 1251 glyph byte: а..я from E0, ё at B8, ASCII as it is.
std::string Utf8Name(unsigned char c) {
  std::string name;
  if (c < 0x80) {
    name = std::string(1, static_cast<char>(c));
  } else {
    const unsigned cp = c == 0xB8 ? 0x0451 : 0x0430 + (c - 0xE0);
    name += static_cast<char>(0xC0 | (cp >> 6));
    name += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return name + ".scr";
}

uint32_t Pixel(int x, int y) { return BackBuffer()[y * kScreenWidth + x] & 0xFFFFFF; }

// Colour of quad q's first pixel, drawn alone at (100, 100) on a black frame; 0 when unbound.
uint32_t QuadColour(int quad) {
  ClearFrame(0, 0, 0);
  BeginQuads();
  DrawQuad(quad, 100, 100, 255);
  EndQuads();
  return Pixel(102, 102);
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCanvas();
    ResetGreetingState();
    CloseAllFiles();
    UsePlatform(&platform);
    ASSERT_TRUE(StartGraphics());
    ASSERT_TRUE(StartQuads());
    ReleaseQuads();
    AddJpegDecoder();
    AddPngDecoder();
  }
  void TearDown() override { CloseAllFiles(); }

  // Every greeting file, each with its own width and colour so that the tests can tell them apart.
  void WriteGreetingFiles() {
    folder.Write("cace.scr", Bmp(16, 8, 0x101010, 0x101010));
    folder.Write("rose.scr", Bmp(17, 8, 0x202020, 0x202020));
    folder.Write("happy0.scr", Bmp(18, 8, 0x303030, 0x303030));
    for (int n = 0; n < 8; ++n) folder.Write(StarName(n), Bmp(20 + n, 8, StarColour(n), StarColour(n)));
    for (unsigned char c : glyphChars) folder.Write(Utf8Name(c), Bmp(8, 8, kGlyphKey, kRed));
    folder.Write("scr.scr", Bmp(39, 4, 0x404040, 0x404040));
    for (int n = 0; n < 20; ++n)
      folder.Write("scr" + std::to_string(n) + ".scr", Bmp(40 + n, 4, 0x505050, 0x505050));
    folder.WriteText("text", "first line \xE0\xE1+*&\r\nsecond line\r\n");
  }
  static std::string StarName(int n) { return "star" + std::to_string(n) + ".scr"; }
  static uint32_t StarColour(int n) { return 0x110000u * static_cast<uint32_t>(n + 1) + 0x77; }

  TempFolder folder{TempFolder::kMakeCurrent};
  HeadlessPlatform platform;
};

TEST_F(CatalogueTest, GreetingNumbersPicturesAndQuads) {
  WriteGreetingFiles();
  LoadGreetingResources();
  EXPECT_EQ(GetPictureWidth(0), 16);
  EXPECT_EQ(GetPictureWidth(1), 17);
  EXPECT_EQ(GetPictureWidth(2), 18);
  EXPECT_EQ(GetPictureWidth(3), 20) << "star0.scr is picture 3";
  EXPECT_EQ(GetPictureWidth(10), 27) << "star7.scr is picture 10";
  EXPECT_EQ(GetPictureWidth(260), 39);
  EXPECT_EQ(GetPictureWidth(261), 40);
  EXPECT_EQ(GetPictureWidth(270), 49) << "scr9.scr is picture 270";
  EXPECT_EQ(GetPictureWidth(280), 59) << "scr19.scr is picture 280";
  EXPECT_EQ(QuadColour(0), 0x303030u) << "quad 0 shows happy0.scr";
  for (int q = 1; q <= 8; ++q) EXPECT_EQ(QuadColour(q), StarColour(q - 1)) << "quad " << q;
  EXPECT_EQ(greetingState.scrollText, "first line \xE0\xE1+*&");
}

TEST_F(CatalogueTest, GlyphsAreTheFiftyThreeCharactersKeyedAtTwoFiftyFour) {
  WriteGreetingFiles();
  folder.Write(" .scr", Bmp(8, 8, kGlyphKey, kRed));  // the space has no glyph picture
  folder.Write("A.scr", Bmp(8, 8, kGlyphKey, kRed));
  LoadGreetingResources();

  const std::string expected =
      std::string("!#$(),-0123456789;^_") + "\xB8" +
      "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
      "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
  ASSERT_EQ(glyphChars.size(), 53u);
  for (int code = 11; code < 256; ++code) {
    const bool glyph = expected.find(static_cast<char>(code)) != std::string::npos;
    ASSERT_EQ(GetPictureWidth(code), glyph ? 8 : 0) << "picture " << code;
    if (!glyph) continue;
    // Keyed: only the red corner is drawn, the (254, 254, 254) body is left out.
    ClearFrame(0, 0, 255);
    DrawKeyedPicture(code, 0, 0);
    EXPECT_EQ(Pixel(0, 0), kRed) << "glyph " << code;
    EXPECT_EQ(Pixel(3, 3), kBlue) << "glyph " << code;
  }
  EXPECT_EQ(glyphChars.substr(0, 20), "_(),!-;#$^0123456789");
  EXPECT_EQ(glyphChars.substr(20, 7), "\xE0\xE1\xE2\xE3\xE4\xE5\xB8");
}

TEST_F(CatalogueTest, GlyphFilesByUtf8NameFirstThenByTheRawByte) {
  folder.Write("\xE0.scr", Bmp(9, 2, kGlyphKey, kRed));           // а only under its raw byte
  folder.Write(Utf8Name(0xE1), Bmp(10, 2, kGlyphKey, kRed));      // б under both names
  folder.Write("\xE1.scr", Bmp(11, 2, kGlyphKey, kRed));
  folder.Write(Utf8Name(0xB8), Bmp(12, 2, kGlyphKey, kRed));      // ё: D1 91
  LoadGreetingResources();
  EXPECT_EQ(GetPictureWidth(0xE0), 9);
  EXPECT_EQ(GetPictureWidth(0xE1), 10);
  EXPECT_EQ(GetPictureWidth(0xB8), 12);
  EXPECT_EQ(GetPictureWidth(0xE2), 0);
}

TEST_F(CatalogueTest, MissingTextIsCreatedEmptyAndGivesAnEmptyText) {
  greetingState.scrollText = "left over";
  LoadGreetingResources();
  EXPECT_EQ(greetingState.scrollText, "");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "text"));
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "text"), 0u);
}

TEST_F(CatalogueTest, FarewellNumbersAndQuads) {
  folder.Write("final.scr", Bmp(61, 4, 0x606060, 0x606060));
  for (int n = 0; n < 3; ++n)
    folder.Write("lipestok" + std::to_string(n) + ".scr", Bmp(62 + n, 8, 0x700000u + n, 0x700000u + n));
  for (int n = 0; n < 24; ++n)
    folder.Write("c" + std::to_string(n) + ".scr", Bmp(70 + n, 4, 0x808080, 0x808080));
  LoadFarewellResources();
  EXPECT_EQ(GetPictureWidth(0), 61);
  EXPECT_EQ(GetPictureWidth(4), 70) << "c0.scr is picture 4";
  EXPECT_EQ(GetPictureWidth(27), 93) << "c23.scr is picture 27";
  for (int q = 0; q < 3; ++q) EXPECT_EQ(QuadColour(q), 0x700000u + q) << "quad " << q;
}

TEST_F(CatalogueTest, MissingFarewellFileLeavesTheGreetingsPicture) {
  WriteGreetingFiles();
  LoadGreetingResources();
  // The greeting releases pictures 0 and 1 in its course; the rest stays for the farewell.
  FreePicture(0);
  FreePicture(1);
  folder.Write("lipestok0.scr", Bmp(62, 8, 0x700000, 0x700000));
  folder.Write("lipestok2.scr", Bmp(64, 8, 0x700002, 0x700002));
  for (int n = 0; n < 24; ++n)
    if (n != 3) folder.Write("c" + std::to_string(n) + ".scr", Bmp(70 + n, 4, 0x808080, 0x808080));
  LoadFarewellResources();
  EXPECT_EQ(GetPictureWidth(0), 0) << "no final.scr: the released cace.scr stays released";
  EXPECT_EQ(GetPictureWidth(7), 24) << "no c3.scr: star4.scr stays in the credits";
  EXPECT_EQ(GetPictureWidth(6), 72);
  EXPECT_EQ(QuadColour(1), 0x303030u) << "no lipestok1.scr: quad 1 shows happy0.scr";
  EXPECT_EQ(QuadColour(0), 0x700000u);
  EXPECT_EQ(QuadColour(3), StarColour(2)) << "quads 3 to 8 keep the greeting's binding";
}

}  // namespace
