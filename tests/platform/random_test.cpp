// The random generator: fixed numbers for a seed, every value reachable, no modulo bias.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void Seed(uint32_t ticks) {
    platform.SetTickCount(ticks);
    SeedRandom();
  }
  HeadlessPlatform platform;
  RunContext run{&platform};
};

TEST_F(RandomTest, TickCountSeedGivesTheSameNumbersOnEveryMachine) {
  // 5489 is the Mersenne twister's reference seed; its first outputs are 3499211612 and 581869302.
  Seed(5489);
  EXPECT_EQ(RandomUpTo(INT_MAX), static_cast<int>(3499211612u % 2147483648u));
  EXPECT_EQ(RandomUpTo(INT_MAX), 581869302);
}

TEST_F(RandomTest, DrawsAboveTheLastFullRangeAreRejected) {
  // Range 3 * 2^29 fits twice into 32 bits with 2^30 left over: draws from 3 * 2^30 on would make
  // the low values more likely. The first draw of seed 5489 (3499211612) lies there, so the second
  // one (581869302) is taken; taking the first modulo the range would give 277986140.
  Seed(5489);
  EXPECT_EQ(RandomUpTo(3 * (1 << 29) - 1), 581869302);
}

TEST_F(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
  std::vector<int> first, again, other;
  Seed(77);
  for (int i = 0; i < 50; ++i) first.push_back(RandomUpTo(1000));
  Seed(77);
  for (int i = 0; i < 50; ++i) again.push_back(RandomUpTo(1000));
  Seed(78);
  for (int i = 0; i < 50; ++i) other.push_back(RandomUpTo(1000));
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(RandomTest, EveryValueFromZeroToNInclusiveAndNothingElse) {
  Seed(1);
  for (const int n : {1, 2, 6, 10, 99}) {
    std::vector<int> hits(n + 1, 0);
    for (int i = 0; i < 400 * (n + 1); ++i) {
      const int v = RandomUpTo(n);
      ASSERT_GE(v, 0) << "n=" << n;
      ASSERT_LE(v, n) << "n=" << n;
      ++hits[v];
    }
    // Roughly uniform: each value within 30 % of its share of 400.
    for (int v = 0; v <= n; ++v) {
      EXPECT_GT(hits[v], 280) << "n=" << n << " v=" << v;
      EXPECT_LT(hits[v], 520) << "n=" << n << " v=" << v;
    }
  }
}

TEST_F(RandomTest, ZeroAndNegativeBoundsGiveZero) {
  Seed(3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomUpTo(0), 0);
  EXPECT_EQ(RandomUpTo(-5), 0);
}

}  // namespace
