// Test fixture for greeting tests: a fresh canvas, GreetingState and scroller on a started headless
// platform, hand-made pictures, and modules whose positions and rows arrive on known frames.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "greeting/GreetingState.h"
#include "greeting/WaveScroller.h"
#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "tools/content/XmWriter.h"

// A module of silent patterns, one pattern per order entry with the given number of rows, at speed 1
// and 250 BPM: a row lasts 441 samples, exactly one frame at 100 fps. Frame F reads the row that the
// previous PresentFrame rendered, so the n-th row of the song (from 0) is read in frame n + 2, and
// frame 1 reads position 0, row 0 before anything was rendered.
inline XmModule SyncModule(const std::vector<int>& rowsPerOrder) {
  XmModule module;
  module.name = "sync";
  module.channels = 2;
  module.speed = 1;
  module.bpm = 250;
  for (size_t i = 0; i < rowsPerOrder.size(); ++i) {
    XmPattern pattern;
    pattern.rows = rowsPerOrder[i];
    pattern.cells.assign(static_cast<size_t>(pattern.rows * module.channels), XmNote{});
    module.patterns.push_back(pattern);
    module.orders.push_back(static_cast<uint8_t>(i));
  }
  return module;
}

// The frame in which the loop reads (order, row) of a SyncModule with these pattern lengths.
inline long FrameReading(const std::vector<int>& rowsPerOrder, int order, int row) {
  long before = 0;
  for (int i = 0; i < order; ++i) before += rowsPerOrder[static_cast<size_t>(i)];
  return before + row + 2;
}

// Colour of pixel (x, y) of the back buffer, 0x00RRGGBB.
inline uint32_t PixelAt(int x, int y) { return BackBuffer()[y * kScreenWidth + x]; }

inline void FillBackBuffer(uint32_t colour) {
  uint32_t* pixels = BackBuffer();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) pixels[i] = colour;
}

class GreetingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCanvas();
    ResetGreetingState();
    ResetWaveScroller();
    folder_ = std::filesystem::temp_directory_path() /
              ("greeting-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    platform_ = std::make_unique<HeadlessPlatform>(100);
    UsePlatform(platform_.get());
    ASSERT_TRUE(StartGraphics());
    ASSERT_TRUE(StartKeyboard());
    ASSERT_TRUE(StartQuads());
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(OpenShowScreen(kScreenWidth, kScreenHeight, 32, "Sprite"));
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
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

  // Writes the module and starts it silent in slot 0, the way the show starts the greeting music.
  void PlayModule(const XmModule& module) {
    const std::string path = PathOf("soundtrack.xm");
    ASSERT_TRUE(SaveXm(module, path));
    ASSERT_TRUE(StartMusic());
    ASSERT_TRUE(LoadMusic(0, path.c_str()));
    PlayMusic(0);
    SetMusicVolume(0, 0);
  }

  // Writes an uncompressed 24-bit BMP whose pixel (x, y) has colour(x, y) (0x00RRGGBB) and loads it
  // as the picture number.
  void LoadTestPicture(int picture, int width, int height,
                       const std::function<uint32_t(int x, int y)>& colour) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const uint32_t dataBytes = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> file(54 + dataBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
    file[26] = 1;
    file[28] = 24;
    put32(34, dataBytes);
    for (int y = 0; y < height; ++y) {
      uint8_t* row = &file[54 + static_cast<size_t>((height - 1 - y) * rowBytes)];
      for (int x = 0; x < width; ++x) {
        const uint32_t c = colour(x, y);
        row[x * 3 + 0] = static_cast<uint8_t>(c);
        row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
        row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
      }
    }
    const std::string path = PathOf("picture" + std::to_string(picture) + ".scr");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ASSERT_TRUE(LoadPicture(picture, path.c_str(), 0)) << "picture " << picture;
  }

  // A picture of one colour.
  void LoadSolidPicture(int picture, int width, int height, uint32_t colour) {
    LoadTestPicture(picture, width, height, [colour](int, int) { return colour; });
  }

  std::filesystem::path folder_;
  std::unique_ptr<HeadlessPlatform> platform_;
};
