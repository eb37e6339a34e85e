// Pictures the canvas tests make themselves (24-bit BMP files in a scratch folder) and a fixture
// that puts the drawing state back to program start before every test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/CanvasInspect.h"
#include "platform/PictureDecode.h"
#include "platform/Presentation.h"

namespace canvas_fixture {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// An uncompressed 24-bit bottom-up BMP of w x h pixels given as 0x00RRGGBB, top row first.
inline Bytes MakeBmp(int w, int h, const std::vector<uint32_t>& pixels) {
  const int stride = (w * 3 + 3) & ~3;
  Bytes b(54 + size_t(stride) * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(w));
  Put32(b, 22, static_cast<uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  Put32(b, 34, static_cast<uint32_t>(stride * h));
  for (int y = 0; y < h; ++y) {
    uint8_t* row = b.data() + 54 + size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[size_t(y) * w + x];
      row[x * 3] = p & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = (p >> 16) & 0xFF;
    }
  }
  return b;
}

// A scratch folder of this test program, emptied at start.
inline std::filesystem::path Scratch() {
  static const std::filesystem::path dir = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("canvas_test_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

inline std::string WriteFile(const std::string& name, const Bytes& bytes) {
  const std::string path = (Scratch() / name).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

// Writes the pixels as a BMP and loads them as the picture; the test fails if that does not work.
inline void Load(int picture, int w, int h, const std::vector<uint32_t>& pixels, int mode = 0) {
  const std::string path =
      WriteFile("picture" + std::to_string(picture) + ".scr", MakeBmp(w, h, pixels));
  ASSERT_TRUE(LoadPicture(picture, path.c_str(), mode));
}

// A w x h picture filled with one colour.
inline void LoadFilled(int picture, int w, int h, uint32_t colour, int mode = 0) {
  Load(picture, w, h, std::vector<uint32_t>(size_t(w) * h, colour), mode);
}

// A w x h picture whose pixel (x, y) is 0x00xxyy01: every texel tells where it came from.
inline std::vector<uint32_t> Numbered(int w, int h) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(uint32_t(x) << 16 | uint32_t(y) << 8 | 1u);
  return pixels;
}

inline uint32_t At(int x, int y) { return BackBuffer()[y * kScreenWidth + x]; }

inline int CountNot(uint32_t colour) {
  int n = 0;
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) n += BackBuffer()[i] != colour;
  return n;
}

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetCanvas();
    ResetDecoders();
  }
};

}  // namespace canvas_fixture
