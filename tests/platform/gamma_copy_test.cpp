// The ramp copies: the general one and the capped one of the fades, every length around the vector
// widths, set top bytes, every level; the capped one with the loop of each vector level.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/draw/VectorLevel.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

uint32_t Through(uint32_t p, const GammaRamp& ramp) {
  return uint32_t(ramp.red[(p >> 16) & 255] >> 8) << 16 |
         uint32_t(ramp.green[(p >> 8) & 255] >> 8) << 8 | uint32_t(ramp.blue[p & 255] >> 8);
}

TEST(GammaCopyTest, GeneralRampMapsEveryLevelAndLengthAndClearsTheTopByte) {
  std::mt19937 random(99);
  GammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = uint16_t(random());
    ramp.green[i] = uint16_t(random());
    ramp.blue[i] = uint16_t(65535 - i * 200);
  }
  // Every level of every channel once, with the top byte set.
  std::vector<uint32_t> src(256);
  for (int i = 0; i < 256; ++i) {
    src[i] = 0xA5000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i * 7 % 256);
  }
  std::vector<uint32_t> dst(256);
  CopyThroughRamp(src.data(), dst.data(), src.size(), ramp);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(dst[i], Through(src[i], ramp)) << "level " << i;
  // Short and odd lengths: pixels past the end are left alone.
  for (size_t count = 0; count <= 40; ++count) {
    std::vector<uint32_t> in(count + 8), out(count + 8, 0xDEADBEEFu);
    for (uint32_t& p : in) p = random();
    CopyThroughRamp(in.data() + 1, out.data() + 1, count, ramp);
    EXPECT_EQ(out[0], 0xDEADBEEFu);
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(out[1 + i], Through(in[1 + i], ramp)) << count;
    for (size_t i = count + 1; i < out.size(); ++i) ASSERT_EQ(out[i], 0xDEADBEEFu) << count;
  }
}

// A fade's ramp (every channel min(i, cap)) is copied as a per-byte minimum.
TEST(GammaCopyTest, CappedRampAtEveryVectorLevelAndLength) {
  RunContext run;  // drawing only: no realisation
  std::mt19937 random(7);
  GammaRamp ramp;
  const int caps[3] = {200, 17, 255};
  for (int i = 0; i < 256; ++i) {
    ramp.red[i] = uint16_t(std::min(i, caps[0]) * 257);
    ramp.green[i] = uint16_t(std::min(i, caps[1]) * 257);
    ramp.blue[i] = uint16_t(std::min(i, caps[2]) * 257);
  }
  for (int vectors = 0; vectors <= int(ProcessorVectorLevel()); ++vectors) {
    HoldVectorLevel(VectorLevel(vectors));
    for (size_t count = 0; count <= 40; ++count) {
      std::vector<uint32_t> in(count + 8), out(count + 8, 0xDEADBEEFu);
      for (uint32_t& p : in) p = random();
      CopyThroughRamp(in.data() + 1, out.data() + 1, count, ramp);
      EXPECT_EQ(out[0], 0xDEADBEEFu);
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(out[1 + i], Through(in[1 + i], ramp)) << count << " level " << vectors;
      }
      for (size_t i = count + 1; i < out.size(); ++i) ASSERT_EQ(out[i], 0xDEADBEEFu) << count;
    }
  }
  HoldVectorLevel(VectorLevel::k512);
}

// The browser's copy: R, G, B, A bytes with A = 255, whatever the top byte held, for a general
// ramp and a fade's, every length around the vector width, past the end untouched.
TEST(GammaCopyTest, RgbaCopyMatchesTheRampInBrowserByteOrder) {
  RunContext run;
  std::mt19937 random(23);
  GammaRamp general, capped;
  for (int i = 0; i < 256; ++i) {
    general.red[i] = uint16_t(random());
    general.green[i] = uint16_t(random());
    general.blue[i] = uint16_t(65535 - i * 200);
    capped.red[i] = uint16_t(std::min(i, 90) * 257);
    capped.green[i] = uint16_t(i * 257);
    capped.blue[i] = uint16_t(std::min(i, 3) * 257);
  }
  for (const GammaRamp* ramp : {&general, &capped}) {
    for (int vectors = 0; vectors <= int(ProcessorVectorLevel()); ++vectors) {
      HoldVectorLevel(VectorLevel(vectors));
      for (size_t count = 0; count <= 40; ++count) {
        std::vector<uint32_t> in(count + 8), out(count + 8, 0xDEADBEEFu);
        for (uint32_t& p : in) p = random();
        CopyThroughRampToRgba(in.data() + 1, out.data() + 1, count, *ramp);
        EXPECT_EQ(out[0], 0xDEADBEEFu);
        for (size_t i = 0; i < count; ++i) {
          const uint32_t x = Through(in[1 + i], *ramp);
          const uint32_t rgba = 0xFF000000u | (x & 0xFFu) << 16 | (x & 0xFF00u) | (x >> 16 & 0xFFu);
          ASSERT_EQ(out[1 + i], rgba) << count << " level " << vectors;
        }
        for (size_t i = count + 1; i < out.size(); ++i) ASSERT_EQ(out[i], 0xDEADBEEFu) << count;
      }
    }
  }
  HoldVectorLevel(VectorLevel::k512);
}

}  // namespace
