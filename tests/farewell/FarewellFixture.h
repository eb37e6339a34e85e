// Test fixture for farewell tests: a fresh canvas on a started headless platform, with the identity
// ramp recorded as the reference (the greeting scene records it in a real show).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "farewell/FarewellState.h"
#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "support/TestFiles.h"
#include "tools/content/XmWriter.h"

class FarewellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCanvas();
    farewellState = FarewellState{};
    platform_ = std::make_unique<HeadlessPlatform>(100);
    platform_->SetTickCount(20051002);
    UsePlatform(platform_.get());
    SeedRandom();
    ASSERT_TRUE(StartGraphics());
    ASSERT_TRUE(StartKeyboard());
    ASSERT_TRUE(StartQuads());
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(OpenShowScreen(kScreenWidth, kScreenHeight, 32, "Sprite"));
    SetScreenGamma(0, 0, 0, 1);
  }

  void TearDown() override {
    StopMusic();
    CloseShowScreen();
    ReleaseSound();
    ReleaseMusic();
    ReleaseKeyboard();
    ReleaseQuads();
    ReleaseGraphics();
    UsePlatform(nullptr);
    platform_.reset();
  }

  // A silent one-pattern module started in slot 0 at volume 1, as the show starts the farewell music.
  void PlaySilentModule() {
    XmModule module;
    module.channels = 2;
    XmPattern pattern;
    pattern.rows = 64;
    pattern.cells.assign(64 * 2, XmNote{});
    module.patterns.push_back(pattern);
    module.orders.push_back(0);
    const std::string path = folder_.PathOf("final.xm");
    ASSERT_TRUE(SaveXm(module, path));
    ASSERT_TRUE(StartMusic());
    ASSERT_TRUE(LoadMusic(0, path.c_str()));
    PlayMusic(0);
    SetMusicVolume(0, 1);
  }

  // Loads a picture of one colour from a BMP the test writes, in the given load mode.
  void LoadSolid(int picture, int width, int height, uint32_t colour, int mode = 0) {
    const std::string path = folder_.PathOf("p" + std::to_string(picture) + ".scr");
    WriteFile(path, MakeBmp24(width, height, [colour](int, int) { return colour; }));
    ASSERT_TRUE(LoadPicture(picture, path.c_str(), mode));
  }

  static uint32_t PixelAt(int x, int y) { return BackBuffer()[y * kScreenWidth + x]; }

  TempFolder folder_;
  std::unique_ptr<HeadlessPlatform> platform_;
};
