// The flash analyser on made frame sequences at the show's size and the video's 60 frames a second:
// the general and red thresholds, the three-flash limit, the area rule, and the stretches' times.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/safety/FlashAnalyser.h"
#include "tools/safety/FlashWords.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFps = 60;
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// The pixel (x, y) of frame f (from 0) of a sequence.
using Painter = std::function<uint32_t(long f, int x, int y)>;

std::vector<FlashStretch> Analyse(double seconds, const Painter& paint, const char* moment = nullptr) {
  FlashAnalyser analyser(kWidth, kHeight, kFps);
  std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight);
  const long frames = std::lround(seconds * kFps);
  for (long f = 0; f < frames; ++f) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) frame[static_cast<size_t>(y) * kWidth + x] = paint(f, x, y);
    analyser.AddFrame(frame.data(), moment);
  }
  return analyser.Stretches();
}

// Square-wave flashing between two colours at hz full cycles a second (two changes a cycle).
bool OnAt(long f, double hz) { return static_cast<long>(std::floor(f * 2 * hz / kFps)) % 2 == 1; }

Painter Flash(double hz, uint32_t on, uint32_t off = kBlack) {
  return [=](long f, int, int) { return OnAt(f, hz) ? on : off; };
}

// Flashing only where inside(x, y); black elsewhere.
Painter FlashWhere(double hz, std::function<bool(int, int)> inside, uint32_t on = kWhite) {
  return [=](long f, int x, int y) { return inside(x, y) && OnAt(f, hz) ? on : kBlack; };
}

uint32_t Grey(int level) { return static_cast<uint32_t>(level) * 0x010101u; }

int Generals(const std::vector<FlashStretch>& s) {
  int n = 0;
  for (const auto& x : s) n += !x.red;
  return n;
}
int Reds(const std::vector<FlashStretch>& s) {
  int n = 0;
  for (const auto& x : s) n += x.red;
  return n;
}

struct Case {
  const char* name;
  Painter paint;
  int general, red;  // failing stretches expected
};

TEST(FlashAnalyser, FlashesPerSecondColourAndBrightness) {
  const Case cases[] = {
      {"5 Hz black and white", Flash(5, kWhite), 1, 0},
      {"4 Hz black and white", Flash(4, kWhite), 1, 0},
      {"3 Hz: three flashes a second are allowed", Flash(3, kWhite), 0, 0},
      {"2 Hz black and white", Flash(2, kWhite), 0, 0},
      // Pure red is also a luminance change of 0.21: both thresholds.
      {"5 Hz bright red on black", Flash(5, 0xFF0000), 1, 1},
      // Linear red 0.40: its luminance moves by 0.085 only, but it is a saturated red.
      {"5 Hz dark red on black", Flash(5, 0xAA0000), 0, 1},
      // Blue moves luminance by 0.07 and is not red.
      {"5 Hz blue on black", Flash(5, 0x0000FF), 0, 0},
      // Orange, R / (R + G + B) of 0.74 in linear light: luminance only.
      {"5 Hz orange on black", Flash(5, 0xFFA000), 1, 0},
      // Between white and a grey of luminance 0.85: the darker state is not below 0.8.
      {"5 Hz white and light grey", Flash(5, kWhite, Grey(237)), 0, 0},
      {"5 Hz white and mid grey", Flash(5, kWhite, Grey(200)), 1, 0},
      // Luminance 0.30 and 0.35: a flicker smaller than a tenth.
      {"5 Hz small flicker", Flash(5, Grey(159), Grey(149)), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stretches = Analyse(3, c.paint);
    EXPECT_EQ(Generals(stretches), c.general);
    EXPECT_EQ(Reds(stretches), c.red);
  }
}

TEST(FlashAnalyser, SlowRampsCountLikeCuts) {
  // A triangle wave between black and white, 5 cycles a second: no frame-to-frame step is large,
  // every ramp is a full change.
  const Painter ramp = [](long f, int, int) {
    const double phase = std::fmod(f * 5.0 / kFps, 1.0);
    const int level = static_cast<int>(std::lround(255 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase)));
    return Grey(level);
  };
  const auto stretches = Analyse(3, ramp);
  ASSERT_EQ(Generals(stretches), 1);
  EXPECT_GE(stretches[0].changesPerSecond, 9);
}

TEST(FlashAnalyser, TheAreaRuleWeighsOneTenDegreeField) {
  // The field is 213 x 160 pixels; a quarter of it is 8,520.
  ASSERT_EQ(FlashFieldWidth(kWidth), 213);
  ASSERT_EQ(FlashFieldHeight(kHeight), 160);
  const Case cases[] = {
      // 10 % of the screen spread evenly (a 10 x 10 square in every 32 x 30): a tenth of any field.
      {"10 % spread evenly", FlashWhere(5, [](int x, int y) { return x % 32 < 10 && y % 30 < 10; }), 0, 0},
      // The same 10 % in one block fills most of the field around it.
      {"10 % in one block", FlashWhere(5, [](int x, int y) { return x < 176 && y < 175; }), 1, 0},
      // 100 x 100 is 29 % of a field: fails; 90 x 90 is 24 %: passes.
      {"100 x 100 block", FlashWhere(5, [](int x, int y) { return x >= 300 && x < 400 && y >= 200 && y < 300; }), 1, 0},
      {"90 x 90 block", FlashWhere(5, [](int x, int y) { return x >= 300 && x < 390 && y >= 200 && y < 290; }), 0, 0},
      // Two 70 x 70 blocks, each 14 % of a field, close enough to share one: together they fail.
      {"two blocks in one field", FlashWhere(5, [](int x, int y) { return y >= 50 && y < 120 && ((x >= 20 && x < 90) || (x >= 120 && x < 190)); }), 1, 0},
      // The same two blocks at opposite ends of the screen never share a field.
      {"two blocks far apart", FlashWhere(5, [](int x, int y) { return y >= 50 && y < 120 && (x < 70 || x >= 570); }), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stretches = Analyse(2, c.paint);
    EXPECT_EQ(Generals(stretches), c.general);
    EXPECT_EQ(Reds(stretches), c.red);
  }
}

TEST(FlashAnalyser, MovementIsNotFlashingButTogetherIs) {
  const Case cases[] = {
      // A white bar 200 pixels wide crossing the whole screen twice a second: a third of the
      // screen changes every frame, each place lights up twice a second.
      {"a bar crossing", [](long f, int x, int) {
         const long left = (f * 2 * (kWidth + 200) / kFps) % (kWidth + 200) - 200;
         return x >= left && x < left + 200 ? kWhite : kBlack;
       }, 0, 0},
      // Stripes scrolling 4 pixels a frame: every place turns light and dark 15 times a second,
      // but as much of every field is light as before.
      {"stripes scrolling", [](long f, int x, int) { return ((x + 4 * f) / 16) % 2 ? kWhite : kBlack; }, 0, 0},
      // The same stripes blinking in place, all at once, 5 times a second.
      {"stripes blinking", [](long f, int x, int) { return (x / 16) % 2 && OnAt(f, 5) ? kWhite : kBlack; }, 1, 0},
      // Small stars on a dark sky, a third of it, twinkling together: the swing is in the sum.
      {"stars twinkling together", FlashWhere(5, [](int x, int y) { return x % 6 < 3 && y % 6 < 4; }), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto stretches = Analyse(3, c.paint);
    EXPECT_EQ(Generals(stretches), c.general);
    EXPECT_EQ(Reds(stretches), c.red);
  }
}

TEST(FlashAnalyser, StretchesTellWhenWhereHowOftenAndHowMuch) {
  // Two bursts of 5 Hz flashing over the top-left block: 1 s to 4 s, quiet, then 7 s to 9 s.
  // The block is whole 4 x 4 cells, the analyser's grain.
  const auto inside = [](int x, int y) { return x < 200 && y < 152; };
  const auto stretches = Analyse(10, [&](long f, int x, int y) {
    const double t = static_cast<double>(f) / kFps;
    const bool flashing = (t >= 1 && t < 4) || (t >= 7 && t < 9);
    return flashing && inside(x, y) && OnAt(f, 5) ? kWhite : kBlack;
  }, "the test pattern");
  ASSERT_EQ(stretches.size(), 2u);
  const FlashStretch& a = stretches[0];
  EXPECT_FALSE(a.red);
  EXPECT_NEAR(a.firstFrame, 1 * kFps, 6);
  EXPECT_NEAR(a.lastFrame, 4 * kFps, 6);
  EXPECT_EQ(a.changesPerSecond, 10);
  EXPECT_NEAR(a.screenShare, 200.0 * 152 / (kWidth * kHeight), 0.01);
  EXPECT_EQ(a.left, 0);
  EXPECT_EQ(a.top, 0);
  EXPECT_EQ(a.right, 200);
  EXPECT_EQ(a.bottom, 152);
  EXPECT_EQ(DescribeFlashStretch(a, kFps, kWidth, kHeight),
            "0:01-0:04 (the test pattern): the top left of the screen flashes 5 times a second over "
            "10 % of the screen (90 % of the area the eye takes in at once)");
  EXPECT_NEAR(stretches[1].firstFrame, 7 * kFps, 6);
  EXPECT_NEAR(stretches[1].lastFrame, 9 * kFps, 12);
}

TEST(FlashAnalyser, RedStretchesAreCalledRed) {
  const auto stretches = Analyse(2, Flash(5, 0xAA0000));
  ASSERT_EQ(stretches.size(), 1u);
  EXPECT_TRUE(stretches[0].red);
  EXPECT_EQ(DescribeFlashStretch(stretches[0], kFps, kWidth, kHeight),
            "0:00-0:02: the whole screen flashes in saturated red 5 times a second over 100 % of the screen");
}

TEST(FlashWords, PlacesAndVerdict) {
  struct PlaceCase {
    int left, top, right, bottom;
    const char* place;
  };
  const PlaceCase places[] = {
      {0, 0, 640, 480, "the whole screen"},
      {220, 160, 420, 320, "the centre of the screen"},
      {0, 0, 150, 100, "the top left of the screen"},
      {500, 200, 640, 280, "the right of the screen"},
      {0, 400, 640, 480, "the bottom of the screen"},
  };
  for (const PlaceCase& p : places) {
    FlashStretch s;
    s.left = p.left;
    s.top = p.top;
    s.right = p.right;
    s.bottom = p.bottom;
    EXPECT_EQ(FlashPlace(s, kWidth, kHeight), p.place);
  }
  EXPECT_EQ(FlashClock(61.2, false), "1:01");
  EXPECT_EQ(FlashClock(61.2, true), "1:02");
  EXPECT_EQ(FlashClock(3725, false), "1:02:05");
  EXPECT_NE(FlashVerdict({}).find("no stretch flashes"), std::string::npos);
  EXPECT_NE(FlashVerdict({FlashStretch{}, FlashStretch{}}).find("2 stretches flash"), std::string::npos);
}

}  // namespace
