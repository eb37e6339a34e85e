// Pictures the canvas tests make themselves (24-bit BMP files in a scratch folder) and a fixture
// that gives every test a fresh run to draw in.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/decode/PictureDecode.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/CanvasViews.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/TestFiles.h"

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
  return testsupport::MakeBmp24(w, h, [&](int x, int y) { return pixels[size_t(y) * w + x]; });
}

// The scratch folder of this test program, removed when it ends.
inline std::filesystem::path Scratch() { return testsupport::ProgramFolder().path(); }

// Writes the bytes as a file of the scratch folder and answers its path.
inline std::string WriteFile(const std::string& name, const Bytes& bytes) {
  return testsupport::ProgramFolder().Write(name, bytes);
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
  RunContext run_;  // drawing only: no realisation
};

}  // namespace canvas_fixture
