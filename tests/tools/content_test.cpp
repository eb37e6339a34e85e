// The default show's files: every one decodes through our loaders at its size, the glyphs fit
// their slots with hard key edges, the text holds its markers, and two runs give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "platform/decode/PictureDecode.h"
#include "platform/files/Utf8Path.h"
#include "platform/Presentation.h"
#include "show/Catalogue.h"
#include "tools/content/defaultshow/GreetingText.h"
#include "tools/content/defaultshow/ShowContent.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/writers/GlyphPictures.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One generated show folder shared by every test of the suite (making it takes a second or two).
class DefaultShow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() /
                           ("giftshow-content-" + std::to_string(::getpid())));
    fs::remove_all(*folder_);
    written_ = WriteDefaultShow(folder_->string(), (*folder_ / "sheet.png").string());
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
  }
  static DecodedPicture Decode(const std::string& name) {
    DecodedPicture picture;
    const std::vector<uint8_t> bytes = ReadAll(*folder_ / Utf8Path(name));
    EXPECT_TRUE(DecodePicture(bytes.data(), bytes.size(), kEveryPictureFormat, picture)) << name;
    return picture;
  }
  static fs::path* folder_;
  static bool written_;
};

fs::path* DefaultShow::folder_ = nullptr;
bool DefaultShow::written_ = false;

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n) + ".scr"; }

TEST_F(DefaultShow, EveryCatalogueFileIsWrittenAndDecodesAtItsSize) {
  ASSERT_TRUE(written_);
  struct Expected {
    std::string name;
    int width;   // 0: any width up to the bound below
    int height;  // 0: any height up to the bound below
    int maxWidth;
    int maxHeight;
  };
  std::vector<Expected> expected = {{"cace.scr", 250, 250, 0, 0},
                                    {"rose.scr", 880, 580, 0, 0},
                                    {"happy0.scr", 256, 256, 0, 0},
                                    {"scr.scr", 640, 480, 0, 0},
                                    {"final.scr", 640, 480, 0, 0}};
  for (int n = 0; n < 8; ++n) expected.push_back({Numbered("star", n), 64, 64, 0, 0});
  for (int n = 0; n < 20; ++n) expected.push_back({Numbered("scr", n), 640, 480, 0, 0});
  for (int n = 0; n < 3; ++n) expected.push_back({Numbered("lipestok", n), 32, 32, 0, 0});
  for (int k = 0; k < 23; ++k) expected.push_back({Numbered("c", k), 0, 0, 640, 58});
  expected.push_back({"c23.scr", 0, 0, 640, 80});  // the closing credit stops 80 rows above the bottom
  for (char c : glyphChars) {
    expected.push_back({GlyphFileName(static_cast<unsigned char>(c)), 0, 0, 50, 80});
  }
  std::map<std::string, int> formats;  // first bytes tell the format
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const DecodedPicture p = Decode(e.name);
    if (e.width) {
      EXPECT_EQ(p.width, e.width);
      EXPECT_EQ(p.height, e.height);
    } else {
      EXPECT_GT(p.width, 0);
      EXPECT_LE(p.width, e.maxWidth);
      EXPECT_GT(p.height, 0);
      EXPECT_LE(p.height, e.maxHeight);
    }
    const std::vector<uint8_t> bytes = ReadAll(*folder_ / Utf8Path(e.name));
    ASSERT_GE(bytes.size(), 30u);
    if (bytes[0] == 'B')
      formats[bytes[28] == 8 ? "bmp8" : "bmp24"]++;
    else
      formats[bytes[0] == 0xFF ? "jpeg" : "png"]++;
  }
  // Every loader is exercised by the default show.
  EXPECT_GT(formats["png"], 0);
  EXPECT_GT(formats["jpeg"], 0);
  EXPECT_GT(formats["bmp8"], 0);
  EXPECT_GT(formats["bmp24"], 0);
  EXPECT_FALSE(ReadAll(*folder_ / "soundtrack.xm").empty());
  EXPECT_FALSE(ReadAll(*folder_ / "final.xm").empty());
  EXPECT_FALSE(ReadAll(*folder_ / "sheet.png").empty());
}

TEST_F(DefaultShow, GlyphsShareOneHeightAndHaveHardKeyEdges) {
  int height = -1;
  for (char c : glyphChars) {
    const std::string name = GlyphFileName(static_cast<unsigned char>(c));
    SCOPED_TRACE(name);
    const DecodedPicture p = Decode(name);
    ASSERT_GT(p.width, 0);
    EXPECT_LE(p.width, 50);
    if (height < 0) height = p.height;
    EXPECT_EQ(p.height, height);
    if (c == '_') {
      // The markers' picture: the scroller draws it for them alone, and it shows nothing.
      EXPECT_TRUE(std::all_of(p.pixels.begin(), p.pixels.end(), [](uint32_t px) { return px == kGlyphKey; }));
      continue;
    }
    int ink = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const uint32_t px = p.pixels[static_cast<size_t>(y) * p.width + x];
        if (px == kGlyphKey) continue;
        ++ink;
        // The border row and column stay key, so neighbouring slots never touch.
        EXPECT_TRUE(x > 0 && y > 0 && x < p.width - 1 && y < p.height - 1) << x << "," << y;
        // No fringe that is almost the key: it would show as a pale halo.
        const int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
        EXPECT_FALSE(r >= 253 && g >= 253 && b >= 253) << std::hex << px;
      }
    }
    EXPECT_GT(ink, 40);
  }
}

TEST_F(DefaultShow, BlackKeyedPicturesKeepExactBlackAndShowMoreThanBlack) {
  for (const std::string name :
       {"rose.scr", "happy0.scr", "star0.scr", "star5.scr", "lipestok1.scr", "c0.scr"}) {
    SCOPED_TRACE(name);
    const DecodedPicture p = Decode(name);
    const auto black = std::count(p.pixels.begin(), p.pixels.end(), 0u);
    EXPECT_GT(black, static_cast<long>(p.pixels.size() / 10));        // a real black surround
    EXPECT_LT(black, static_cast<long>(p.pixels.size() * 95 / 100));  // and a real picture on it
    EXPECT_EQ(p.pixels[0], 0u);                                       // the corner is transparent
  }
}

// The bursts blend their stars over any background and leave out exact black only: a star pixel
// that is dim darkens a light background into grime, and a star that fills its box hides the letters.
TEST_F(DefaultShow, StarsAreSlenderLightOnBlack) {
  for (int n = 0; n < kStarCount8; ++n) {
    SCOPED_TRACE(n);
    const DecodedPicture p = Decode(Numbered("star", n));
    long lit = 0;
    for (uint32_t px : p.pixels) {
      if (px == 0) continue;
      ++lit;
      const int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
      ASSERT_GE(std::max({r, g, b}), 240) << std::hex << px;  // light, never a dim fringe
      ASSERT_GE(r + g + b, 400) << std::hex << px;
    }
    EXPECT_GT(lit, static_cast<long>(p.pixels.size() / 40));  // something to see
    EXPECT_LT(lit, static_cast<long>(p.pixels.size() / 6));   // and mostly see-through
    // The light sits in the middle of the box, as the ring of a burst expects.
    EXPECT_NE(p.pixels[static_cast<size_t>(p.height / 2) * p.width + p.width / 2], 0u);
  }
}

TEST_F(DefaultShow, TextHoldsOnlyGlyphsSpacesAndItsMarkers) {
  const std::vector<uint8_t> text = ReadAll(*folder_ / "text");
  ASSERT_FALSE(text.empty());
  std::map<char, int> markers;
  for (uint8_t byte : text) {
    const char c = static_cast<char>(byte);
    if (c == '+' || c == '*' || c == '&') {
      ++markers[c];
      continue;
    }
    EXPECT_TRUE(c == ' ' || glyphChars.find(c) != std::string::npos) << "byte " << int(byte);
    EXPECT_NE(c, '_');  // "_" is drawn as a gap: the words never use it
  }
  EXPECT_EQ(markers['+'], 1);
  EXPECT_EQ(markers['*'], 20);
  EXPECT_EQ(markers['&'], 1);
  // One line: nothing after it would ever be read.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 0);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 0);
}

TEST(GreetingText, MarkersKeepEachBackgroundTenToFifteenSeconds) {
  const std::string text = MakeGreetingText();
  ASSERT_FALSE(text.empty());
  const auto plus = static_cast<int>(text.find('+')) + 1;
  const auto ampersand = static_cast<int>(text.find('&')) + 1;
  ASSERT_GT(plus, 0);
  ASSERT_GT(ampersand, plus);
  EXPECT_LE(plus, 60);  // a few words in
  // The first background is at rest this many frames after the scroller starts.
  long shown = MarkerFrame(plus) + kDriftFrames + kDropInFrames;
  int stars = 0;
  for (int position = 1; position <= static_cast<int>(text.size()); ++position) {
    if (text[position - 1] != '*' && text[position - 1] != '&') continue;
    const long frame = MarkerFrame(position);
    SCOPED_TRACE(position);
    // Each background stays 10 to 15 seconds at 100 frames a second, counted from the moment it
    // is fully shown (rest after the drop-in, or the end of the previous slide).
    EXPECT_GE(frame - shown, 1000);
    EXPECT_LE(frame - shown + (stars ? kSlideFrames : 0), 1500);
    shown = frame + kSlideFrames;
    if (text[position - 1] == '*') ++stars;
  }
  EXPECT_EQ(stars, 20);
  // The greeting after the scroller starts lasts 4 to 6 minutes at 100 frames a second.
  const long total = MarkerFrame(ampersand) + kFadeOutFrames;
  EXPECT_GE(total, 24000);
  EXPECT_LE(total, 36000);
  // After the "&", blanks outlast the fade-out, so the text does not start over on the screen.
  EXPECT_GT((static_cast<int>(text.size()) - ampersand + 1) * kFramesPerCharacter, kFadeOutFrames);
}

TEST(GreetingText, MarkerFrameFollowsTheScrollerClock) {
  // Positions 1 to 15 are read in the scroller's first frame; 16 enters after the first step.
  EXPECT_EQ(MarkerFrame(1), 1);
  EXPECT_EQ(MarkerFrame(15), 1);
  EXPECT_EQ(MarkerFrame(16), 28);
  EXPECT_EQ(MarkerFrame(17), 53);
}

TEST_F(DefaultShow, CreditsAreCentredTextOnBlack) {
  for (int k = 0; k < kCreditCount; ++k) {
    SCOPED_TRACE(k);
    const DecodedPicture p = Decode(Numbered("c", k));
    ASSERT_GT(p.width, 0);
    // Ink spreads evenly about the middle: the left and right black margins differ by little.
    int first = p.width, last = -1;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (p.pixels[static_cast<size_t>(y) * p.width + x] != 0) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    }
    ASSERT_GE(last, first);
    EXPECT_LE(std::abs(first - (p.width - 1 - last)), 2);
    // A line cut off by the picture's edges would be centred too: the ink must stay inside.
    EXPECT_GT(first, 0);
    EXPECT_LT(last, p.width - 1);
  }
}

// The closing credit stays on the screen through the fade-out: the strongest line of the roll, tallest,
// with wide margins, light letters inside a dark (not black, so drawn) outline.
TEST_F(DefaultShow, ClosingCreditIsTheStrongestLine) {
  const DecodedPicture closing = Decode(Numbered("c", kCreditCount - 1));
  for (int k = 0; k + 1 < kCreditCount; ++k) EXPECT_GT(closing.height, Decode(Numbered("c", k)).height) << k;
  EXPECT_LE(closing.width, 640 - 2 * 80);
  long light = 0, dark = 0, ink = 0;
  for (uint32_t px : closing.pixels) {
    if (px == 0) continue;
    ++ink;
    const int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
    if (std::min({r, g, b}) >= 150) ++light;
    if (std::max({r, g, b}) <= 100) ++dark;
  }
  EXPECT_GT(light, ink / 4);
  EXPECT_GT(dark, ink / 5);
}

// An author's closing line: kept on one line while it fits the margins, broken at its middle space
// when it would have to shrink, and at a line break when it has one.
TEST(ClosingCredit, LongLinesBreakInTwoWithinTheMargins) {
  const Artwork shortLine = MakeCreditPictureOf(CreditStyle::Closing, "Пока!");
  const Artwork longLine = MakeCreditPictureOf(CreditStyle::Closing, "Спасибо за этот год и до скорой встречи");
  const Artwork broken = MakeCreditPictureOf(CreditStyle::Closing, "Пока!\nДо встречи");
  const Artwork noSpace = MakeCreditPictureOf(CreditStyle::Closing, std::string(30, 'W'));
  for (const Artwork* art : {&shortLine, &longLine, &broken, &noSpace}) {
    ASSERT_GT(art->width, 0);
    EXPECT_LE(art->width, 640 - 2 * 80);
    EXPECT_LE(art->height, kClosingCreditMaxHeight);
  }
  EXPECT_GT(longLine.height, shortLine.height + 15);  // two lines
  EXPECT_GT(broken.height, shortLine.height + 15);
  EXPECT_LT(noSpace.height, shortLine.height);         // one line, set smaller to fit
}

TEST_F(DefaultShow, SecondRunWritesIdenticalBytes) {
  const fs::path again = *folder_ / "again";
  ASSERT_TRUE(WriteDefaultShow(again.string(), (again / "sheet.png").string()));
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(*folder_)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(again / entry.path().filename()));
    ++compared;
  }
  EXPECT_GE(compared, 116);  // 113 pictures, the text, two modules (and the sheet)
}

}  // namespace
