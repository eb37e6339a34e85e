// The farewell loop: the course of its fades and roll frame by frame, the credit test, Escape.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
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

// Where credit k stands in frame f, worked out afresh: the roll adds 0.2 a frame in 32-bit floats,
// a credit passes the test while its top edge is strictly between -58 and 481, and is drawn at the
// nearest row. Answers the frame in which it first passes and the first in which it shows.
struct CreditEntry {
  long passes = -1;      // first frame whose test it passes
  int passRow = 0;       // the row it is drawn at then
  long shows = -1;       // first frame in which its top row is on the screen
  int showRow = 0;
};
CreditEntry ModelEntry(float position) {
  CreditEntry e;
  float roll = 100.0f;
  for (long f = 1; f <= 17003 && e.shows < 0; ++f) {
    const float y = position - roll;
    if (y > -58.0f && y < 481.0f) {
      const int row = static_cast<int>(std::nearbyint(y));
      if (e.passes < 0) e = {f, row, -1, 0};
      if (row < 480) {
        e.shows = f;
        e.showRow = row;
      }
    }
    if (roll < 3500.0f) roll = roll + 0.2f;
  }
  return e;
}

TEST_F(FarewellSceneTest, CreditsEnterAt481AndTheLastStaysAt400ThroughTheFadeOut) {
  // Credit k is a k + 2 pixel wide, one pixel high bar of red level k + 1 that covers x = 319:
  // the rows of column 319 tell which credits each frame shows, and where.
  for (int k = 0; k < 24; ++k) LoadSolid(k + 4, k + 2, 1, 0x010000u * static_cast<uint32_t>(k + 1));
  LoadSolid(0, kScreenWidth, kScreenHeight, 0);  // a black background wipes the last frame
  PlaySilentModule();
  std::vector<std::vector<std::pair<int, int>>> seen(1);  // seen[f]: (credit, row) shown in frame f
  std::vector<int> handed(1);                             // the volume level of frame f
  std::vector<int> player(1);                             // what the player got, 0..64
  platform_->OnFrame([&](long) {
    std::vector<std::pair<int, int>> shown;
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint32_t p = PixelAt(319, y);
      if (p != 0 && (p & 0xFFFF) == 0) shown.emplace_back(static_cast<int>(p >> 16) - 1, y);
    }
    seen.push_back(shown);
    handed.push_back(Nearest(farewellState.musicVolume));
    player.push_back(platform_->PlayerVolume());
  });
  RunFarewellScene();
  ASSERT_EQ(seen.size() - 1, 17904u);

  auto firstShown = [&](int credit) {
    for (size_t f = 1; f < seen.size(); ++f)
      for (const auto& [k, y] : seen[f])
        if (k == credit) return CreditEntry{-1, 0, static_cast<long>(f), y};
    return CreditEntry{};
  };
  // Credit 0 first passes the test in frame 1496, drawn at 481 below the screen, and shows a few
  // frames later at 479; credit 23 first passes in frame 16599.
  const CreditEntry model0 = ModelEntry(880.0f);
  EXPECT_EQ(model0.passes, 1496);
  EXPECT_EQ(model0.passRow, 481);
  const CreditEntry model23 = ModelEntry(3900.0f);
  EXPECT_EQ(model23.passes, 16599);
  EXPECT_EQ(model23.passRow, 481);
  for (const auto& [credit, model] : {std::pair{0, model0}, std::pair{23, model23}}) {
    const CreditEntry shown = firstShown(credit);
    EXPECT_EQ(shown.shows, model.shows) << "credit " << credit;
    EXPECT_EQ(shown.showRow, 479) << "credit " << credit;
    EXPECT_EQ(model.showRow, 479) << "credit " << credit;
  }
  // Credit 23 comes to rest at 400 and stays there, alone, while picture and music fade out.
  for (long f = 17003; f <= 17904; ++f) {
    ASSERT_EQ(seen[static_cast<size_t>(f)], (std::vector<std::pair<int, int>>{{23, 400}})) << "frame " << f;
  }
  EXPECT_EQ(seen[16993], (std::vector<std::pair<int, int>>{{23, 402}})) << "still rolling ten frames before";
  // The handed volume: 0 through frame 6, 1 from frame 7 (0.56 is nearer 1), 2 from frame 19.
  for (long f = 1; f <= 6; ++f) EXPECT_EQ(handed[static_cast<size_t>(f)], 0) << f;
  EXPECT_EQ(handed[7], 1);
  EXPECT_EQ(handed[18], 1);
  EXPECT_EQ(handed[19], 2);
  // Levels 0 and 1 are both silence to the player; 2 is its first step.
  EXPECT_EQ(player[18], 0);
  EXPECT_EQ(player[19], 1);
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
  platform_->ScriptKey(1, kKeyEscape, true);
  RunFarewellScene();
  EXPECT_EQ(platform_->FramesShown(), 1);
  EXPECT_EQ(PixelAt(10, 10), 0x203040u);  // the background was drawn
  EXPECT_EQ(RampInForce().red[255], 0);
  EXPECT_EQ(RampInForce().blue[128], 0);
}

TEST_F(FarewellSceneTest, CreditsAreCentredByHalfTheirWidth) {
  const struct { int width; int x; } cases[] = {{201, 220}, {200, 220}, {640, 0}, {1, 320}};
  for (const auto& c : cases) {
    RunContext fresh(platform_.get());  // a new run per case, with the test's records
    fresh.farewell = &records_;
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
