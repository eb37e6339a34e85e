// Opening and closing the show screen, and what PresentFrame does to the drawing state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"

namespace {

// Remembers what the screen was opened with.
class ScreenPlatform : public HeadlessPlatform {
 public:
  int opens = 0, closes = 0, askedHz = -1;
  std::string title;
  bool OpenScreen(int w, int h, int d, const char* t, int hz, int* reported) override {
    ++opens;
    askedHz = hz;
    title = t;
    return HeadlessPlatform::OpenScreen(w, h, d, t, hz, reported);
  }
  void CloseScreen() override { ++closes; }
};

// A 2 x 1 uncompressed 24-bit BMP: a red pixel, then a green one.
const char* TinyPicture() {
  static const std::string path = [] {
    const std::string p = "screen_test_tiny.scr";
    const unsigned char bytes[62] = {
        'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,           // file header
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
        8, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 255, 0, 255, 0, 0, 0};  // blue, green, red per pixel; the row padded to 8 bytes
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return p;
  }();
  return path.c_str();
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCanvas();
    UsePlatform(&platform);
    ASSERT_TRUE(StartGraphics());
  }
  void TearDown() override {
    CloseShowScreen();
    ReleaseGraphics();
  }
  ScreenPlatform platform;
};

TEST_F(ScreenTest, OpeningStartsBlackWithTheTitleAndTheAskedRate) {
  std::fill(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight, 0x123456u);
  SetRefreshRate(85);
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  EXPECT_EQ(platform.title, "Sprite");
  EXPECT_EQ(platform.askedHz, 85);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) ASSERT_EQ(BackBuffer()[i], 0u) << "pixel " << i;
}

TEST_F(ScreenTest, AScreenThatCannotOpenIsReportedAndLeavesNoneOpen) {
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
  ASSERT_TRUE(LoadPicture(7, TinyPicture(), 0));
  ASSERT_EQ(GetPictureWidth(7), 2);
  CloseShowScreen();
  EXPECT_EQ(GetPictureWidth(7), 0);
  EXPECT_EQ(platform.closes, 1);
}

TEST_F(ScreenTest, PresentFrameMakesTheBackBufferTheTargetAgain) {
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  ASSERT_TRUE(BeginBlending());
  PresentFrame();
  ClearFrame(1, 2, 3);
  EXPECT_EQ(BackBuffer()[0], 0x010203u);
}

TEST_F(ScreenTest, WhileInactiveNothingIsShownAndPicturesDrawNothing) {
  ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
  ASSERT_TRUE(LoadPicture(3, TinyPicture(), 0));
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
  EXPECT_EQ(platform.FramesDisplayed(), 1);
  EXPECT_EQ(platform.FramesShown(), 2);
}

}  // namespace
