// The farewell loop: the course of its fades and roll frame by frame, the credit test, Escape.
#include <gtest/gtest.h>

#include <vector>

#include "farewell/FarewellFixture.h"
#include "farewell/FarewellScene.h"
#include "platform/Numbers.h"

namespace {

struct FrameRecord {
  FarewellState state;
  int playerVolume;
};

class FarewellSceneTest : public FarewellFixture {};

TEST_F(FarewellSceneTest, WholeCourseFollowsItsFrameCounts) {
  PlaySilentModule();
  std::vector<FrameRecord> frames(1);  // frames[f] is frame f; frames[0] unused
  platform_->OnFrame([&](long) { frames.push_back({farewellState, platform_->PlayerVolume()}); });
  RunFarewellScene();

  ASSERT_EQ(frames.size() - 1, 17904u);
  const auto& at = [&](int f) -> const FarewellState& { return frames[static_cast<size_t>(f)].state; };

  // The music fades in by 0.08 a frame; the level handed over reaches 100 in frame 1244.
  EXPECT_EQ(frames[1243].playerVolume, 63);
  EXPECT_EQ(frames[1244].playerVolume, 64);
  EXPECT_LT(at(1249).musicVolume, 100.0f);
  EXPECT_EQ(at(1250).musicVolume, 100.001526f);  // 100.00153 to eight digits
  EXPECT_EQ(at(1251).musicVolume, 100.001526f);

  // Blue, red, then green reach full level and stop rising.
  struct Arrival { float FarewellState::*level; int frame; float value; };
  for (const Arrival& a : {Arrival{&FarewellState::gammaBlue, 2319, 255.09129f},
                           Arrival{&FarewellState::gammaRed, 2550, 255.00636f},
                           Arrival{&FarewellState::gammaGreen, 2834, 255.05232f}}) {
    EXPECT_LT(at(a.frame - 1).*a.level, 255.0f) << a.frame;
    EXPECT_EQ(at(a.frame).*a.level, a.value) << a.frame;
    EXPECT_EQ(at(17003).*a.level, a.value) << a.frame;
  }

  // The roll stops in frame 17003; the fade-out starts in the next frame.
  EXPECT_LT(at(17002).rollOffset, 3500.0f);
  EXPECT_EQ(at(17003).rollOffset, 3500.0398f);
  EXPECT_EQ(at(17904).rollOffset, 3500.0398f);
  EXPECT_EQ(at(17003).fadingIn, 1);
  EXPECT_EQ(at(17004).fadingIn, 0);
  EXPECT_LT(at(17004).gammaRed, 255.00636f);

  // Red and blue reach gamma level 0 in frame 17731, green in 17752: the screen is black.
  EXPECT_GT(Nearest(at(17730).gammaRed), 0);
  EXPECT_EQ(Nearest(at(17731).gammaRed), 0);
  EXPECT_EQ(Nearest(at(17731).gammaBlue), 0);
  EXPECT_GT(Nearest(at(17751).gammaGreen), 0);
  EXPECT_EQ(Nearest(at(17752).gammaGreen), 0);
  EXPECT_EQ(RampInForce().green[255], 0);

  // The last frame: the volume falls below 10 and 10 is handed over (6 on the player's scale).
  EXPECT_EQ(at(17903).sceneState, 1);
  EXPECT_EQ(at(17904).sceneState, 0);
  EXPECT_EQ(at(17904).musicVolume, 9.9024792f);
  EXPECT_EQ(frames[17904].playerVolume, 6);
}

TEST_F(FarewellSceneTest, FirstFramesPassTheirLevelsAsZero) {
  std::vector<GammaRamp> ramps(1);
  platform_->OnFrame([&](long) { ramps.push_back(RampInForce()); });
  platform_->SetFrameLimit(6);
  RunFarewellScene();
  ASSERT_EQ(ramps.size(), 7u);
  // Frames 1..5: red 0.1 .. 0.5 passes as 0 (0.5 ties to even); frame 6 passes 1.
  EXPECT_EQ(ramps[5].red[255], 0);
  EXPECT_EQ(ramps[6].red[255], 256);
  EXPECT_EQ(ramps[1].blue[255], 0);
}

TEST_F(FarewellSceneTest, EscapeInTheFirstFrameEndsAfterOneFrameAtLevelZero) {
  LoadSolid(0, kScreenWidth, kScreenHeight, 0x203040);
  platform_->ScriptKey(1, 1, true);
  RunFarewellScene();
  EXPECT_EQ(platform_->FramesShown(), 1);
  EXPECT_EQ(PixelAt(10, 10), 0x203040u);  // the background was drawn
  EXPECT_EQ(RampInForce().red[255], 0);
  EXPECT_EQ(RampInForce().blue[128], 0);
}

TEST_F(FarewellSceneTest, CreditsAreCentredByHalfTheirWidth) {
  const struct { int width; int x; } cases[] = {{201, 220}, {200, 220}, {640, 0}, {1, 320}};
  for (const auto& c : cases) {
    ResetCanvas();
    ASSERT_TRUE(StartGraphics());
    LoadSolid(4, c.width, 20, 0xFF8000);
    farewellState.rollOffset = 880.0f - 100.0f;  // credit 0's top edge at y = 100
    ClearFrame(0, 0, 0);
    DrawCredits();
    EXPECT_EQ(PixelAt(c.x, 100), 0xFF8000u) << c.width;
    if (c.x > 0) {
      EXPECT_EQ(PixelAt(c.x - 1, 100), 0u) << c.width;
    }
    EXPECT_EQ(PixelAt(c.x + c.width - 1, 119), 0xFF8000u) << c.width;
  }
}

TEST_F(FarewellSceneTest, CreditAtExactlyMinus58IsNotDrawn) {
  LoadSolid(4, 100, 70, 0x00FF00);
  farewellState.rollOffset = 880.0f + 58.0f;  // top edge exactly at -58.0
  ClearFrame(0, 0, 0);
  DrawCredits();
  EXPECT_EQ(PixelAt(320, 0), 0u);
  farewellState.rollOffset = 880.0f + 57.5f;  // -57.5 passes the test, drawn at -58 (tie to even)
  DrawCredits();
  EXPECT_EQ(PixelAt(320, 11), 0x00FF00u);
  EXPECT_EQ(PixelAt(320, 12), 0u);
}

TEST_F(FarewellSceneTest, LaterCreditsLieOnEarlierOnes) {
  LoadSolid(4, 100, 10, 0x0000FF);  // credit 0 at 880
  LoadSolid(5, 100, 10, 0xFF0000);  // credit 1 at 1000
  farewellState.rollOffset = 600.0f;  // credit 0 at y = 280, credit 1 at y = 400
  ClearFrame(0, 0, 0);
  DrawCredits();
  EXPECT_EQ(PixelAt(320, 280), 0x0000FFu);
  EXPECT_EQ(PixelAt(320, 400), 0xFF0000u);
}

}  // namespace
