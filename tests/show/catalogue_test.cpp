// The resource catalogue: picture numbers, keys, quads, numbered and glyph file names, the text,
// and the farewell loading over what the greeting left.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/draw/Canvas.h"
#include "platform/draw/CanvasViews.h"
#include "platform/files/CodePage1251.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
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
  RunContext run{&platform};
};

TEST_F(CatalogueTest, GreetingNumbersPicturesAndQuads) {
  WriteGreetingFiles();
  const std::string text = LoadGreetingResources();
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
  EXPECT_EQ(text, "first line \xE0\xE1+*&");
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
  EXPECT_EQ(LoadGreetingResources(), "");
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

// Extra glyphs load under their code point names into the character's number, keyed like the
// glyph set; other spellings of the same character, and the markers, do not load.
TEST_F(CatalogueTest, ExtraGlyphsLoadUnderTheirCodePointNames) {
  WriteGreetingFiles();
  struct Extra {
    const char* file;
    int picture;
  };
  const Extra extras[] = {{"u+0041.scr", 'A'},   {"u+007A.scr", 'z'},  {"u+002E.scr", '.'},
                          {"u+0410.scr", 0xC0},  {"u+0401.scr", 0xA8}, {"u+2116.scr", 0xB9},
                          {"u+0456.scr", 0xB3}};
  int width = 20;
  for (const Extra& e : extras) folder.Write(e.file, Bmp(width++, 8, kGlyphKey, kRed));
  folder.Write("B.scr", Bmp(8, 8, kGlyphKey, kRed));            // 'B' only by its character
  folder.Write("\xC1.scr", Bmp(8, 8, kGlyphKey, kRed));         // 'Б' only by its raw byte
  folder.Write("u+002B.scr", Bmp(8, 8, kGlyphKey, kRed));       // '+' is a marker
  LoadGreetingResources();
  width = 20;
  for (const Extra& e : extras) {
    EXPECT_EQ(GetPictureWidth(e.picture), width++) << e.file;
    ClearFrame(0, 0, 255);
    DrawKeyedPicture(e.picture, 0, 0);
    EXPECT_EQ(Pixel(0, 0), kRed) << e.file;
    EXPECT_EQ(Pixel(3, 3), kBlue) << e.file << " is keyed on (254, 254, 254)";
  }
  EXPECT_EQ(GetPictureWidth('B'), 0);
  EXPECT_EQ(GetPictureWidth(0xC1), 0);
  EXPECT_EQ(GetPictureWidth('+'), 0);
  EXPECT_EQ(GetPictureWidth(0xE0), 8) << "the glyph set is untouched";
}

// Without extra glyph files the loading leaves every extra number exactly as it was, even one
// that already holds a picture with its own transparent colour.
TEST_F(CatalogueTest, AbsentExtraGlyphsChangeNothing) {
  WriteGreetingFiles();
  folder.Write("held.scr", Bmp(33, 8, kBlue, kRed));
  ASSERT_TRUE(LoadPicture('A', "held.scr", kLoadOrdinary));
  SetPictureKey('A', 255, 0, 0);
  LoadGreetingResources();
  for (const char ch : extraGlyphChars) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 'A') continue;
    ASSERT_EQ(GetPictureWidth(c), 0) << "picture " << int(c);
  }
  EXPECT_EQ(GetPictureWidth('A'), 33);
  EXPECT_EQ(PictureFile('A'), "held.scr");
  ClearFrame(0, 255, 0);
  DrawKeyedPicture('A', 0, 0);
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u) << "its red key still holds";
  EXPECT_EQ(Pixel(1, 1), kBlue);
}

// Every picture file the catalogue lists goes into the number it gives, by the loader it names.
TEST_F(CatalogueTest, TheListOfPicturesMatchesTheLoaders) {
  folder.WriteText("text", "x");
  int width = 1;
  for (const CataloguePicture& p : CataloguePictures())
    folder.Write(p.file, Bmp(width++, 2, 0x123456, 0x123456));
  LoadGreetingResources();
  width = 1;
  for (const CataloguePicture& p : CataloguePictures()) {
    const int expected = width++;
    if (p.farewell) continue;
    EXPECT_EQ(PictureFile(p.picture), p.file);
    EXPECT_EQ(GetPictureWidth(p.picture), expected) << p.file;
  }
  LoadFarewellResources();
  width = 1;
  for (const CataloguePicture& p : CataloguePictures()) {
    const int expected = width++;
    if (!p.farewell) continue;
    EXPECT_EQ(GetPictureWidth(p.picture), expected) << p.file;
  }
  EXPECT_EQ(CataloguePictures().size(), 113u + extraGlyphChars.size()) << "113 stated pictures";
}

// Case folding as Windows and macOS apply it to names in ASCII and Cyrillic.
std::u32string FoldedName(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = b;
    int more = 0;
    if (b >= 0xF0) {
      cp = b & 0x07;
      more = 3;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      more = 2;
    } else if (b >= 0xC0) {
      cp = b & 0x1F;
      more = 1;
    }
    for (int k = 1; k <= more; ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(more) + 1;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0x0410 && cp <= 0x042F)) {
      cp += 0x20;
    } else if (cp >= 0x0400 && cp <= 0x040F) {
      cp += 0x50;
    } else if (cp == 0x0490) {
      cp = 0x0491;
    }
    out += static_cast<char32_t>(cp);
  }
  return out;
}

TEST(CatalogueNames, NoTwoFilesAreOneWhereCaseIsIgnored) {
  std::set<std::u32string> seen;
  for (const CataloguePicture& p : CataloguePictures()) {
    EXPECT_TRUE(seen.insert(FoldedName(p.file)).second) << p.file;
    EXPECT_EQ(p.file.find_first_of("/\\:*?\"<>|"), std::string::npos) << p.file;
  }
  // The glyph set keeps its names; capitals and Latin letters are extra glyphs.
  EXPECT_EQ(GlyphFileName(0xE0), "\xD0\xB0.scr");
  EXPECT_EQ(GlyphFileName('_'), "_.scr");
  EXPECT_EQ(GlyphFileName(0xC0), "u+0410.scr");
  EXPECT_EQ(GlyphFileName('a'), "u+0061.scr");
  EXPECT_EQ(extraGlyphChars.size(), 256u - 33 - 1 - 3 - 3 - 53);  // printable, no markers
}

}  // namespace
