// The mixing loops of every vector level against the blend table: every level, every pair of
// channel values, the rows' last pixels and pure black picture pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/draw/BlendRows.h"
#include "platform/draw/CanvasViews.h"

namespace {

uint32_t Expected(uint32_t s, uint32_t d, int level) {
  if (s == 0) return d;
  uint32_t out = 0;
  for (int at = 0; at < 24; at += 8) {
    const int sum = BlendTable((s >> at) & 255, level) + BlendTable((d >> at) & 255, 256 - level);
    out |= uint32_t(std::min(sum, 255)) << at;
  }
  return out;
}

std::vector<VectorLevel> LevelsHere() {
  std::vector<VectorLevel> levels;
  for (int v = 0; v <= int(ProcessorVectorLevel()); ++v) levels.push_back(VectorLevel(v));
  return levels;
}

// Both forms the vector loops work the table out with: a 16-bit multiply-high and a shift of the
// column's own, and a 32-bit multiply and a fixed shift (the web build's).
TEST(BlendRowsTest, EveryColumnOfTheTableIsAMultiplyAndShift) {
  for (int j = 0; j < 256; ++j) {
    BlendShare share{};
    ASSERT_TRUE(BlendShareOf(j, share)) << "column " << j;
    const uint32_t scale = BlendScaleOf(j);
    ASSERT_NE(scale, 0u) << "column " << j;
    for (int x = 0; x < 256; ++x) {
      const int worked = int(((uint32_t(x << 8) * share.multiplier) >> 16) >> share.shift);
      ASSERT_EQ(std::min(worked, 255), std::min(BlendTable(x, j), 255)) << x << ", " << j;
      ASSERT_LE(worked, 256);
      const uint64_t product = uint64_t(x) * scale;
      ASSERT_LT(product, uint64_t{1} << 32) << x << ", " << j;
      ASSERT_EQ(std::min<int>(int(product >> 24), 255), std::min(BlendTable(x, j), 255)) << x << ", " << j;
    }
  }
}

// A picture row whose channels run through every value, mixed over 256 target rows that hold
// every value: all 65,536 pairs in each channel, at every level, for each loop this processor runs.
TEST(BlendRowsTest, EveryLoopGivesTheTableForEveryPairAtEveryLevel) {
  std::vector<uint32_t> picture(256), target(256 * 256);
  for (uint32_t x = 0; x < 256; ++x) picture[x] = x << 16 | (255 - x) << 8 | (x ^ 0x5A);
  for (uint32_t y = 0; y < 256; ++y) {
    for (uint32_t x = 0; x < 256; ++x) target[y * 256 + x] = y << 16 | y << 8 | (255 - y);
  }
  for (VectorLevel vectors : LevelsHere()) {
    SCOPED_TRACE(testing::Message() << "vector level " << int(vectors));
    for (int level = 1; level <= 255; ++level) {
      std::vector<uint32_t> mixed = target;
      MixRows(vectors, picture.data(), 0, mixed.data(), 256, 256, 256, level);
      for (size_t i = 0; i < mixed.size(); ++i) {
        ASSERT_EQ(mixed[i], Expected(picture[i % 256], target[i], level))
            << "level " << level << " pixel " << i % 256 << " row " << i / 256;
      }
    }
  }
}

// Rows of every width up to two of the widest vectors, at odd places, with black picture pixels and
// set top bytes in the target; pixels beside the rows stay as they were.
TEST(BlendRowsTest, LastPixelsBlackPixelsAndTopBytes) {
  std::mt19937 random(25);
  constexpr int kStride = 48;
  for (VectorLevel vectors : LevelsHere()) {
    SCOPED_TRACE(testing::Message() << "vector level " << int(vectors));
    for (int width = 1; width <= 33; ++width) {
      const int level = 1 + int(random() % 255);
      std::vector<uint32_t> picture(size_t(kStride) * 3), target(size_t(kStride) * 3);
      for (uint32_t& p : picture) p = random() % 4 == 0 ? 0u : random() & 0xFFFFFFu;
      for (uint32_t& p : target) p = random();
      std::vector<uint32_t> mixed = target;
      MixRows(vectors, picture.data() + 3, kStride, mixed.data() + 5, kStride, width, 3, level);
      for (size_t i = 0; i < mixed.size(); ++i) {
        const int column = int(i % kStride) - 5;
        const uint32_t want = column >= 0 && column < width
                                  ? Expected(picture[i - 5 + 3], target[i], level)
                                  : target[i];
        ASSERT_EQ(mixed[i], want) << "width " << width << " level " << level << " at " << i;
      }
    }
  }
}

}  // namespace
