// Test fixture base for scene tests: a fresh run on a started headless platform with the show
// screen open, its own folder for pictures and modules, and the show's shutdown order at the end.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/TestFiles.h"
#include "tools/content/writers/XmWriter.h"

namespace testsupport {

// Colour of pixel (x, y) of the back buffer, 0x00RRGGBB.
inline uint32_t PixelAt(int x, int y) { return BackBuffer()[y * kScreenWidth + x]; }

class HeadlessShowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_ = std::make_unique<HeadlessPlatform>(100);
    run_.emplace(platform_.get());
    ASSERT_TRUE(StartGraphics());
    ASSERT_TRUE(StartKeyboard());
    ASSERT_TRUE(StartQuads());
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(OpenShowScreen(kScreenWidth, kScreenHeight, 32, "Sprite"));
  }

  void TearDown() override {
    StopMusic();
    CloseShowScreen();
    ReleaseFacilities();
    run_.reset();
    platform_.reset();
  }

  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

  // Writes the module as `file` and starts it in slot 0 at the volume level, as the show starts
  // a scene's music.
  void PlayModule(const XmModule& module, const std::string& file, int volume) {
    const std::string path = PathOf(file);
    ASSERT_TRUE(SaveXm(module, path));
    ASSERT_TRUE(StartMusic());
    ASSERT_TRUE(LoadMusic(0, path.c_str()));
    PlayMusic(0);
    SetMusicVolume(0, volume);
  }

  // Writes a BMP whose pixel (x, y) has colour(x, y) (0x00RRGGBB) as "picture<n>.scr" and loads
  // it as picture n in the load mode.
  void LoadTestPicture(int picture, int width, int height,
                       const std::function<uint32_t(int x, int y)>& colour, int mode = 0) {
    const std::string path =
        folder_.Write("picture" + std::to_string(picture) + ".scr", MakeBmp24(width, height, colour));
    ASSERT_TRUE(LoadPicture(picture, path.c_str(), mode)) << "picture " << picture;
  }

  // A picture of one colour.
  void LoadSolidPicture(int picture, int width, int height, uint32_t colour, int mode = 0) {
    LoadTestPicture(picture, width, height, [colour](int, int) { return colour; }, mode);
  }

  TempFolder folder_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::optional<RunContext> run_;  // the test's run, current from SetUp to TearDown
};

}  // namespace testsupport
