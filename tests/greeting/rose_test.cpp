// Rose spiral: its float steps, the circle's corner, the mixing level, and the kept blend buffer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/Presentation.h"
#include "support/SceneRun.h"
#include "support/TestFiles.h"

namespace {

uint32_t Pixel(int x, int y) { return BackBuffer()[y * kScreenWidth + x]; }

// The mixing of one channel: T[c][level] + T[t][256 - level], capped at 255.
int Mix(int c, int t, int level) {
  auto table = [](int i, int j) { return i * 256 / (65280 / (j + 1)); };
  return std::min(255, table(c, level) + table(t, 256 - level));
}

class RoseSpiral : public ::testing::Test {
 protected:
  void SetUp() override { greetingState.swingOn = 1; }
  // Loads a one-colour picture (mode 1, as the rose is loaded) under the given number.
  void LoadPlain(int picture, int w, int h, uint32_t colour) {
    LoadPattern(picture, w, h, [colour](int, int) { return colour; });
  }
  void LoadPattern(int picture, int w, int h, const std::function<uint32_t(int x, int y)>& colour) {
    const std::string path = folder_.Write("picture" + std::to_string(filesWritten_++) + ".scr",
                                           testsupport::MakeBmp24(w, h, colour));
    ASSERT_TRUE(LoadPicture(picture, path.c_str(), kLoadSystemMemory));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) StepRoseSpiral();
  }
  testsupport::TempFolder folder_;
  int filesWritten_ = 0;
  testsupport::SceneRun run_;
  GreetingState& greetingState = run_.greeting.state;
};

TEST_F(RoseSpiral, StepsAreTheExactFloats) {
  const float secondStep = std::nextafter(0.05f, 0.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(secondStep), 0x3D4CCCCCu);  // 0.049999997
  StepRoseSpiral();
  EXPECT_EQ(greetingState.swingAngleA, 0.02f);
  EXPECT_EQ(std::bit_cast<uint32_t>(greetingState.swingAngleB),
            std::bit_cast<uint32_t>(secondStep));
  EXPECT_EQ(std::bit_cast<uint32_t>(greetingState.roseRadiusOffset),
            std::bit_cast<uint32_t>(-secondStep));
  EXPECT_EQ(greetingState.roseLevel, 0.019f);
  StepRoseSpiral();
  // Each step is a float addition stored back as float.
  EXPECT_EQ(greetingState.swingAngleA, 0.02f + 0.02f);
  EXPECT_EQ(greetingState.swingAngleB, secondStep + secondStep);
  EXPECT_EQ(greetingState.roseLevel, 0.019f + 0.019f);
  EXPECT_EQ(greetingState.roseRadiusOffset, -secondStep + -secondStep);
  // Far from zero the step rounds: 100 + 0.019 is not 100.019 exactly.
  greetingState.roseLevel = 100.0f;
  StepRoseSpiral();
  EXPECT_EQ(greetingState.roseLevel, 100.0f + 0.019f);
  EXPECT_NE(static_cast<double>(greetingState.roseLevel), 100.019);
}

TEST_F(RoseSpiral, OffChangesNothingAndDrawsNothing) {
  LoadPlain(1, 64, 64, 0xFFFFFF);
  greetingState.swingOn = 0;
  greetingState.swingAngleA = 1.5f;
  ClearFrame(7, 8, 9);
  StepRoseSpiral();
  EXPECT_EQ(greetingState.swingAngleA, 1.5f);
  EXPECT_EQ(greetingState.swingAngleB, 0.0f);
  EXPECT_EQ(greetingState.roseRadiusOffset, 0.0f);
  EXPECT_EQ(greetingState.roseLevel, 0.0f);
  EXPECT_EQ(Pixel(0, 0), 0x070809u);
  EXPECT_EQ(Pixel(639, 479), 0x070809u);
}

TEST_F(RoseSpiral, FirstFrameCornerAndLevelOneOverBlack) {
  // 130 x 60 white rose: with its corner at (-118, 50) columns 0..11 and rows 50..109 show.
  LoadPlain(1, 130, 60, 0xFFFFFF);
  ClearFrame(200, 100, 50);  // the back buffer is covered by the whole blend buffer
  StepRoseSpiral();
  const uint32_t levelOne = 0x020202u;  // white mixed at level 1 over black
  EXPECT_EQ(Pixel(0, 50), levelOne);
  EXPECT_EQ(Pixel(11, 50), levelOne);
  EXPECT_EQ(Pixel(11, 109), levelOne);
  EXPECT_EQ(Pixel(12, 50), 0u);
  EXPECT_EQ(Pixel(0, 49), 0u);
  EXPECT_EQ(Pixel(0, 110), 0u);
  EXPECT_EQ(Pixel(320, 240), 0u);
  EXPECT_EQ(Pixel(639, 479), 0u);
}

TEST_F(RoseSpiral, BlendBufferKeepsItsContent) {
  LoadPlain(1, 130, 60, 0xFFFFFF);
  StepRoseSpiral();  // corner (-118, 50)
  ClearFrame(0, 0, 0);
  StepRoseSpiral();  // corner (-116, 50): the second rose lands on the first
  const int twice = Mix(255, Mix(255, 0, 1), 1);
  EXPECT_EQ(twice, 4);
  EXPECT_EQ(Pixel(0, 50), 0x010101u * twice);
  EXPECT_EQ(Pixel(13, 50), 0x020202u);  // only the second rose reaches column 13
  EXPECT_EQ(Pixel(14, 50), 0u);
}

TEST_F(RoseSpiral, BlackRosePixelsLeaveTheBufferAlone) {
  // A screen-sized green picture primes the blend buffer at full level.
  LoadPlain(2, kScreenWidth, kScreenHeight, 0x00FF00);
  BeginBlending();
  DrawBlendedPicture(2, 0, 0, 255);
  EndBlending();
  // A checkered rose: black where x + y is even.
  LoadPattern(1, 130, 60, [](int x, int y) { return (x + y) % 2 == 0 ? 0x000000u : 0xFF0000u; });
  greetingState.roseLevel = 127.981f;  // level 128 in the coming frame
  StepRoseSpiral();                    // corner (-118, 50)
  const uint32_t mixed = static_cast<uint32_t>(Mix(255, 0, 128)) << 16 |
                         static_cast<uint32_t>(Mix(0, 255, 128)) << 8;
  for (int y = 50; y < 54; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int px = x + 118;  // column of the rose
      const bool black = (px + (y - 50)) % 2 == 0;
      EXPECT_EQ(Pixel(x, y), black ? 0x00FF00u : mixed) << x << "," << y;
    }
  }
}

TEST_F(RoseSpiral, LevelRoundsToNearestAndClampsToOneAndTwoFiftyFive) {
  struct Case {
    int frame;
    int level;  // level the rose is mixed at
  };
  // Level 0 for frames 1 to 26 is mixed as 1; 1.501 in frame 79 rounds to 2; 255 from 13397.
  // The red channel tells the low levels apart, the green one (the buffer's share) the high ones.
  const Case cases[] = {{1, 1}, {26, 1}, {27, 1}, {78, 1}, {79, 2}, {13396, 254}, {13397, 255},
                        {13725, 255}};  // 261 drawn as 255
  int done = 0;
  for (const Case& c : cases) {
    while (done < c.frame - 1) {
      StepRoseSpiral();  // picture 1 is empty: only the state moves
      ++done;
    }
    run_.Fresh();
    // Green buffer underneath, then a red rose; its first pixel on the screen tells the level.
    LoadPlain(2, kScreenWidth, kScreenHeight, 0x00FF00);
    BeginBlending();
    DrawBlendedPicture(2, 0, 0, 255);
    EndBlending();
    LoadPlain(1, 300, 300, 0xFF0000);
    StepRoseSpiral();
    ++done;
    const uint32_t expected = static_cast<uint32_t>(Mix(255, 0, c.level)) << 16 |
                              static_cast<uint32_t>(Mix(0, 255, c.level)) << 8;
    uint32_t found = 0x00FF00;
    for (int i = 0; i < kScreenWidth * kScreenHeight && found == 0x00FF00u; ++i)
      found = BackBuffer()[i];
    EXPECT_EQ(found, expected) << "frame " << c.frame;
    run_.Fresh();
  }
  EXPECT_GT(greetingState.roseLevel, 256.0f);  // above 255 yet drawn as 255
}

TEST_F(RoseSpiral, RadiusPassesZeroInFrame2000AtTheCentre) {
  Steps(1999);
  EXPECT_GT(greetingState.roseRadiusOffset + 100.0f, 0.0f);
  LoadPlain(1, 130, 60, 0xFFFFFF);
  StepRoseSpiral();
  EXPECT_NEAR(greetingState.roseRadiusOffset + 100.0f, 0.0f, 0.03f);
  // Corner at (-120, -50): columns 0..9 and rows 0..9 show.
  EXPECT_NE(Pixel(9, 9), 0u);
  EXPECT_EQ(Pixel(10, 0), 0u);
  EXPECT_EQ(Pixel(0, 10), 0u);
  // Afterwards the radius grows again, on the far side of the centre.
  FreePicture(1);
  Steps(2000);
  EXPECT_NEAR(greetingState.roseRadiusOffset + 100.0f, -100.0f, 0.1f);
}

}  // namespace
