// The falling petals: spawn values, the respawn below the screen, the rocking angle.
#include <gtest/gtest.h>

#include <cmath>

#include "farewell/FarewellFixture.h"
#include "farewell/Petals.h"
#include "platform/draw/CanvasViews.h"
#include "platform/Numbers.h"

namespace {

class PetalsTest : public FarewellFixture {};

TEST_F(PetalsTest, SpawnValuesStayInTheirRangesAndFollowTheSpeed) {
  bool sawSlowest = false;
  bool sawFastest = false;
  PetalRecord record{};
  for (int i = 0; i < 5000; ++i) {
    SpawnPetal(record);
    ASSERT_GE(record.quad, 0);
    ASSERT_LE(record.quad, 2);
    ASSERT_GE(record.baseX, -24);
    ASSERT_LE(record.baseX, 616);
    ASSERT_GE(record.topY, -140.0f);
    ASSERT_LE(record.topY, -40.0f);
    ASSERT_EQ(record.topY, std::floor(record.topY));
    ASSERT_GE(record.swayAmplitude, 40);
    ASSERT_LE(record.swayAmplitude, 50);
    ASSERT_GE(record.alpha, 32);
    ASSERT_LE(record.alpha, 128);
    ASSERT_EQ(record.swayPhase, 0.0f);
    // fallSpeed is 1 + n / 90 for a whole n from 0 to 100, and the size grows with it.
    const double n = std::round((record.fallSpeed - 1.0) * 90.0);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 100);
    ASSERT_EQ(record.fallSpeed, static_cast<float>(n / 90.0 + 1.0));
    ASSERT_EQ(record.petalSize, Nearest(record.fallSpeed * 4.0f + 24.0f));
    if (n == 0) {
      sawSlowest = true;
      EXPECT_EQ(record.fallSpeed, 1.0f);
      EXPECT_EQ(record.petalSize, 28);
    }
    if (n == 100) {
      sawFastest = true;
      EXPECT_EQ(record.fallSpeed, 2.1111112f);
      EXPECT_EQ(record.petalSize, 32);
    }
  }
  EXPECT_TRUE(sawSlowest);
  EXPECT_TRUE(sawFastest);
}

TEST_F(PetalsTest, ATopEdgeAtExactly480MovesOnOnceMoreBeforeItRespawns) {
  StartPetals();
  PetalRecord& first = petals[0];
  first.topY = 480.0f;
  first.fallSpeed = 1.5f;
  first.swayPhase = 1.0f;
  UpdatePetals();
  EXPECT_EQ(first.topY, 481.5f);
  EXPECT_EQ(first.swayPhase, 1.04f);
  UpdatePetals();
  // Respawned, then moved once: it first shows at its spawn height plus its speed.
  EXPECT_LE(first.topY, -40.0f + first.fallSpeed);
  EXPECT_GE(first.topY, -140.0f + first.fallSpeed);
  EXPECT_EQ(first.swayPhase, 0.04f);
}

TEST_F(PetalsTest, SeededRunsRepeatTheirPetals) {
  StartPetals();
  const auto firstRun = petals;
  platform_->SetTickCount(20051002);
  SeedRandom();
  StartPetals();
  for (int i = 0; i < kPetalCount; ++i) {
    EXPECT_EQ(petals[i].baseX, firstRun[i].baseX);
    EXPECT_EQ(petals[i].fallSpeed, firstRun[i].fallSpeed);
  }
}

TEST_F(PetalsTest, SpawnDrawsItsNumbersInOrder) {
  for (const uint32_t ticks : {1u, 77u, 20051002u}) {
    platform_->SetTickCount(ticks);
    SeedRandom();
    PetalRecord record{};
    SpawnPetal(record);
    // The same seed again, and the draws taken by hand in their order.
    SeedRandom();
    const int quad = RandomUpTo(2);
    const int baseX = RandomUpTo(640) - 24;
    const float topY = static_cast<float>(RandomUpTo(100)) - 140.0f;
    const int swayAmplitude = RandomUpTo(10) + 40;
    const float fallSpeed = static_cast<float>(RandomUpTo(100) / 90.0 + 1.0);
    const int alpha = RandomUpTo(96) + 32;
    EXPECT_EQ(record.quad, quad) << ticks;
    EXPECT_EQ(record.baseX, baseX) << ticks;
    EXPECT_EQ(record.topY, topY) << ticks;
    EXPECT_EQ(record.swayAmplitude, swayAmplitude) << ticks;
    EXPECT_EQ(record.fallSpeed, fallSpeed) << ticks;
    EXPECT_EQ(record.alpha, alpha) << ticks;
    // Six draws and no more: the next number is the same in both runs.
    const int after = RandomUpTo(1000000);
    SeedRandom();
    SpawnPetal(record);
    EXPECT_EQ(RandomUpTo(1000000), after) << ticks;
  }
}

TEST_F(PetalsTest, APetalAtRestPhaseAndSlowestSpeedTurnsTo258) {
  LoadSolid(1, 32, 32, 0xC02040, 4);
  BindQuad(0, 1);
  BindQuad(3, 1);
  for (PetalRecord& p : petals) {
    p = PetalRecord{};
    p.quad = 0;
    p.fallSpeed = 1.0f;
    p.swayPhase = 0.0f;
    p.petalSize = 28;
    p.alpha = 64;
    p.topY = 100.0f;
  }
  DrawPetals();
  for (int angle : {257, 258, 259}) {
    SizeQuad(3, 28, 28);
    TurnQuad(3, angle, 0);
    QuadCorner drawn{}, expected{};
    ASSERT_TRUE(GetQuadCorner(0, kCornerTopLeft, drawn));
    ASSERT_TRUE(GetQuadCorner(3, kCornerTopLeft, expected));
    if (angle == 258) {
      EXPECT_EQ(drawn.x, expected.x);
      EXPECT_EQ(drawn.y, expected.y);
    } else {
      EXPECT_NE(drawn.x, expected.x) << angle;
    }
  }
}

TEST_F(PetalsTest, PetalsAreHalfTransparentOverTheFrame) {
  LoadSolid(1, 32, 32, 0xFFFFFF, 4);
  BindQuad(0, 1);
  for (PetalRecord& p : petals) {
    p = PetalRecord{};
    p.quad = 0;
    p.baseX = 100;
    p.swayAmplitude = 40;
    p.fallSpeed = 1.0f;
    p.petalSize = 28;
    p.alpha = 128;
    p.topY = 200.0f;
  }
  petals[0].alpha = 0;  // drawn first: nothing shows of it
  for (int i = 1; i < kPetalCount; ++i) petals[i].baseX = static_cast<int16_t>(-200);  // off screen
  ClearFrame(0, 0, 0);
  DrawPetals();
  EXPECT_EQ(BackBuffer()[214 * kScreenWidth + 114], 0u);
  petals[0].alpha = 128;
  DrawPetals();
  const uint32_t centre = BackBuffer()[214 * kScreenWidth + 114];
  EXPECT_GT(centre & 0xFF, 0x70u);
  EXPECT_LT(centre & 0xFF, 0x90u);
}

}  // namespace
