// The software gamma ramp: reference, mode 0 capping, and the copy that shows a frame through it.
#include <random>

#include "canvas_fixture.h"

using namespace canvas_fixture;

namespace {

class GammaTest : public CanvasTest {};

TEST_F(GammaTest, StartsWithIdentityInForceAndZeroReference) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(RampInForce().red[i], i * 257);
    EXPECT_EQ(RampInForce().blue[i], i * 257);
    EXPECT_EQ(ReferenceRamp().green[i], 0);
  }
}

TEST_F(GammaTest, ModeZeroChangesNothingWhileTheReferenceIsZero) {
  EXPECT_TRUE(SetScreenGamma(0, 0, 0, 0));
  EXPECT_EQ(RampInForce().red[200], 200 * 257);
}

TEST_F(GammaTest, NonZeroModeRecordsTheRampInForceAndIgnoresLevels) {
  EXPECT_TRUE(SetScreenGamma(0, 0, 0, 7));
  EXPECT_EQ(ReferenceRamp().red[255], 65535);
  EXPECT_EQ(RampInForce().red[255], 65535);  // the levels changed nothing
}

TEST_F(GammaTest, TopLevelCapsOnlyEntriesAboveLevelTimes256) {
  // Identity reference: only entry 255 (65535) lies above 255 * 256 = 65280.
  SetScreenGamma(0, 0, 0, 1);
  EXPECT_TRUE(SetScreenGamma(255, 255, 255, 0));
  EXPECT_EQ(RampInForce().red[255], 65280);
  EXPECT_EQ(RampInForce().green[255], 65280);
  EXPECT_EQ(RampInForce().blue[255], 65280);
  for (int i = 0; i < 255; ++i) ASSERT_EQ(RampInForce().red[i], i * 257) << i;
}

TEST_F(GammaTest, ChannelsAreCappedByTheirOwnLevels) {
  SetScreenGamma(0, 0, 0, 1);
  SetScreenGamma(100, 0, 255, 0);
  for (int i = 0; i < 256; ++i) {
    // Entry i * 257 is above L * 256 exactly when i >= L (i > 0).
    EXPECT_EQ(RampInForce().red[i], i >= 100 ? 100 * 256 : i * 257) << i;
    EXPECT_EQ(RampInForce().green[i], 0) << i;
  }
}

TEST_F(GammaTest, FadeInKeepsTheLastValueBelowTheReference) {
  SetScreenGamma(0, 0, 0, 1);
  for (int level = 0; level <= 255; ++level) SetScreenGamma(level, level, level, 0);
  for (int i = 0; i < 256; ++i) {
    // The largest multiple of 256 below i * 257 (entry 0 keeps 0).
    const int expected = i == 0 ? 0 : ((i * 257 - 1) / 256) * 256;
    ASSERT_EQ(RampInForce().red[i], expected) << i;
  }
}

TEST_F(GammaTest, LevelsOutsideTheRangeNeitherWrapNorCapAbove) {
  SetScreenGamma(0, 0, 0, 1);
  SetScreenGamma(300, -3, 256, 0);
  EXPECT_EQ(RampInForce().red[255], 65535);
  EXPECT_EQ(RampInForce().blue[255], 65535);
  EXPECT_EQ(RampInForce().green[255], 0);  // a negative level is black, never a wrapped value
  EXPECT_EQ(RampInForce().green[0], 0);
}

// The reference: each channel mapped through entry >> 8.
uint32_t ThroughRamp(uint32_t p, const GammaRamp& ramp) {
  return uint32_t(ramp.red[(p >> 16) & 255] >> 8) << 16 |
         uint32_t(ramp.green[(p >> 8) & 255] >> 8) << 8 | uint32_t(ramp.blue[p & 255] >> 8);
}

TEST_F(GammaTest, CopyThroughRampMapsEveryChannel) {
  std::mt19937 random(12345);
  std::vector<uint32_t> src(1027);  // not a multiple of any vector width
  for (auto& p : src) p = random() & 0xFFFFFF;
  std::vector<uint32_t> dst(src.size());

  // Faded ramps (the fast shape), an arbitrary ramp and a ramp capped against an odd reference.
  std::vector<GammaRamp> ramps;
  ramps.push_back(IdentityRamp());
  SetScreenGamma(0, 0, 0, 1);
  SetScreenGamma(200, 17, 0, 0);
  ramps.push_back(RampInForce());
  GammaRamp arbitrary;
  for (int i = 0; i < 256; ++i) {
    arbitrary.red[i] = uint16_t(random());
    arbitrary.green[i] = uint16_t(65535 - i * 257);
    arbitrary.blue[i] = uint16_t(i * 257);
  }
  ramps.push_back(arbitrary);
  GammaRamp almost = RampInForce();
  almost.green[3] = 0x0500;  // one entry off the capped shape
  ramps.push_back(almost);

  for (size_t k = 0; k < ramps.size(); ++k) {
    CopyThroughRamp(src.data(), dst.data(), src.size(), ramps[k]);
    for (size_t i = 0; i < src.size(); ++i) {
      ASSERT_EQ(dst[i], ThroughRamp(src[i], ramps[k])) << "ramp " << k << " pixel " << i;
    }
  }
}

TEST_F(GammaTest, CopyThroughRampFollowsARampChangedInPlace) {
  // The shown frame goes through the ramp in force row by row while fades change it in place.
  SetScreenGamma(0, 0, 0, 1);
  const uint32_t src[2] = {0xFFFFFF, 0x102030};
  uint32_t dst[2];
  CopyThroughRamp(src, dst, 2, RampInForce());
  EXPECT_EQ(dst[0], 0xFFFFFFu);
  SetScreenGamma(16, 255, 255, 0);
  CopyThroughRamp(src, dst, 2, RampInForce());
  EXPECT_EQ(dst[0], 0x10FFFFu);
  EXPECT_EQ(dst[1], 0x102030u);
  SetScreenGamma(15, 255, 255, 0);
  CopyThroughRamp(src, dst, 2, RampInForce());
  EXPECT_EQ(dst[1], 0x0F2030u);
}

TEST_F(GammaTest, CopyThroughRampClearsTheUnusedTopByte) {
  const uint32_t src[5] = {0xFF123456, 0xAB000000, 0x01FFFFFF, 0, 0x80808080};
  uint32_t dst[5];
  CopyThroughRamp(src, dst, 5, IdentityRamp());
  EXPECT_EQ(dst[0], 0x123456u);
  EXPECT_EQ(dst[1], 0u);
  EXPECT_EQ(dst[2], 0xFFFFFFu);
  EXPECT_EQ(dst[4], 0x808080u);
}

}  // namespace
