// Opening and closing the show screen, and what PresentFrame does to the drawing state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/TestFiles.h"

namespace {

// Remembers what the screen was opened with.
class ScreenPlatform : public HeadlessPlatform {
 public:
  // askedHz keeps -1 until the first open, so a rate that never arrived cannot pass for one that
  // did.
  int opens = 0, closes = 0, askedHz = -1;
  std::string title;
  bool OpenScreen(int w, int h, int d, const char* t, int hz, int* reported) override {
    ++opens;
    askedHz = hz;
    title = t;
    return HeadlessPlatform::OpenScreen(w, h, d, t, hz, reported);
  }
  // Only counts: unlike OpenScreen, it does not pass the call on to HeadlessPlatform.
  void CloseScreen() override { ++closes; }
};

// A 2 x 1 picture: a red pixel, then a green one.
const char* TinyPicture() {
  // Static, so the file is written on the first call only and the returned pointer stays good
  // after the function ends.
  static const std::string path = testsupport::ProgramFolder().Write(
      "screen_test_tiny.scr",
      testsupport::MakeBmp24(2, 1, [](int x, int) { return x == 0 ? 0xFF0000u : 0x00FF00u; }));
  return path.c_str();
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartGraphics());
  }
  // Runs before the members are destroyed, so screen and graphics are let go while run and
  // platform still exist. It also runs after tests that closed the screen themselves or never
  // opened one.
  void TearDown() override {
    CloseShowScreen();
    ReleaseGraphics();
  }
  // Declared before run, which is given its address: members are destroyed in reverse order, so
  // platform outlives run.
  ScreenPlatform platform;
  RunContext run{&platform};
};

TEST_F(ScreenTest, OpeningStartsBlackWithTheTitleAndTheAskedRate) {
  // Filled with a colour first, so the black found below must come from the opening.
  std::fill(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight, 0x123456u);
  SetRefreshRate(85);
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  EXPECT_EQ(platform.title, "Sprite");
  EXPECT_EQ(platform.askedHz, 85);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) ASSERT_EQ(BackBuffer()[i], 0u) << "pixel " << i;
}

TEST_F(ScreenTest, AScreenThatCannotOpenIsReportedAndLeavesNoneOpen) {
  // A wrong size is turned down before the platform is asked, so opens stays 0. The failing start
  // below does reach the platform, and opens becomes 1 because it is counted before the base class
  // answers.
  EXPECT_FALSE(OpenShowScreen(800, 600, 32, "Sprite")) << "the frame is 640 x 480";
  EXPECT_EQ(platform.opens, 0);
  platform.FailStart("screen");
  EXPECT_FALSE(OpenShowScreen(640, 480, 32, "Sprite"));
  EXPECT_EQ(platform.opens, 1);
}

TEST_F(ScreenTest, OpeningAgainClosesTheFirstScreen) {
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  EXPECT_EQ(platform.closes, 1);
  EXPECT_EQ(platform.opens, 2);
}

TEST_F(ScreenTest, ClosingFreesEveryPicture) {
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  ASSERT_TRUE(LoadPicture(7, TinyPicture(), kLoadOrdinary));
  ASSERT_EQ(GetPictureWidth(7), 2);
  CloseShowScreen();
  EXPECT_EQ(GetPictureWidth(7), 0);
  EXPECT_EQ(platform.closes, 1);
}

TEST_F(ScreenTest, PresentFrameMakesTheBackBufferTheTargetAgain) {
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  // Moves the target away from the back buffer. If PresentFrame did not move it back, the clear
  // below would miss BackBuffer().
  ASSERT_TRUE(BeginBlending());
  PresentFrame();
  ClearFrame(1, 2, 3);
  EXPECT_EQ(BackBuffer()[0], 0x010203u);
}

TEST_F(ScreenTest, WhileInactiveNothingIsShownAndPicturesDrawNothing) {
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  ASSERT_TRUE(LoadPicture(3, TinyPicture(), kLoadOrdinary));
  platform.SetActive(false);
  PresentFrame();
  DrawPicture(3, 0, 0);
  EXPECT_EQ(BackBuffer()[0], 0u);
  EXPECT_EQ(platform.FramesDisplayed(), 0);
  platform.SetActive(true);
  PresentFrame();
  DrawPicture(3, 0, 0);
  EXPECT_EQ(BackBuffer()[0], 0xFF0000u);
  EXPECT_EQ(BackBuffer()[1], 0x00FF00u);
  // Two PresentFrame calls were made: both count as shown, but only the one made while active
  // counts as displayed.
  EXPECT_EQ(platform.FramesDisplayed(), 1);
  EXPECT_EQ(platform.FramesShown(), 2);
}

}  // namespace
