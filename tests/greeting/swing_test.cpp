// Swing-away: the two backward angles, the drawn position with the drift, and the end after 641.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/Presentation.h"
#include "support/SceneRun.h"
#include "support/TestFiles.h"

namespace {

constexpr uint32_t kCorner = 0xFF0000;  // top-left pixel of the swinging picture
constexpr uint32_t kBody = 0x0000FF;

// Where the marked corner landed in the back buffer; (-1000, -1000) when it is not there.
std::pair<int, int> CornerFound() {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (BackBuffer()[y * kScreenWidth + x] == kCorner) return {x, y};
  return {-1000, -1000};
}

bool AnythingDrawn() {
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i)
    if (BackBuffer()[i] != 0) return true;
  return false;
}

class SwingAway : public ::testing::Test {
 protected:
  void SetUp() override {
    greetingState.swingAwayStepA = 0.02f;
    greetingState.swingAwayStepB = 0.049999997f;
    // An 8 x 8 picture: red top-left pixel, blue elsewhere.
    file_ = folder_.Write("swing.scr", testsupport::MakeBmp24(8, 8, [](int x, int y) {
      return x == 0 && y == 0 ? kCorner : kBody;
    }));
    ASSERT_TRUE(LoadPicture(0, file_.c_str(), kLoadOrdinary));
    SetPictureKey(0, 0, 0, 0);
  }
  testsupport::TempFolder folder_;
  std::string file_;
  testsupport::SceneRun run_;
  GreetingState& greetingState = run_.greeting.state;
};

TEST_F(SwingAway, AnglesRunBackwardsInFloat) {
  greetingState.swingAwayOn = 1;
  greetingState.swingAngleA = 1.0f;
  greetingState.swingAngleB = 3.0f;
  StepSwingAway();
  EXPECT_EQ(greetingState.swingAngleA, 1.0f - 0.02f);
  EXPECT_EQ(greetingState.swingAngleB, 3.0f - 0.049999997f);
  StepSwingAway();
  EXPECT_EQ(greetingState.swingAngleA, (1.0f - 0.02f) - 0.02f);
}

TEST_F(SwingAway, DrawsAtTheSwungAndDriftedPosition) {
  struct Case {
    float angleA, angleB;  // after this frame's step (the steps are set to zero here)
    int drift;
    int x, y;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0, 59, 60},      // sin 0, cos 0: x 59, y 100 - 40
      {0.0f, 0.0f, 10, 49, 50},     // the drift moves left and up alike
      {1.0f, 1.0f, 0, 168, 14},     // 130 sin 1 = 109.39, 100 cos 1 = 54.03
      {1.0f, 1.0f, 5, 163, 9},
      {0.2f, 0.5f, 3, 82, 45},      // 84.83 and 47.76 round to nearest, then drift 3
      {-0.1f, 0.9f, 0, 46, 22},     // 46.02, 22.16
  };
  for (const Case& c : cases) {
    run_.Fresh();
    ASSERT_TRUE(LoadPicture(0, file_.c_str(), kLoadOrdinary));
    greetingState.swingAwayOn = 1;
    greetingState.swingAwayStepA = 0.0f;
    greetingState.swingAwayStepB = 0.0f;
    greetingState.swingAngleA = c.angleA;
    greetingState.swingAngleB = c.angleB;
    greetingState.slideOutCount = c.drift;
    StepSwingAway();
    EXPECT_EQ(CornerFound(), std::make_pair(c.x, c.y)) << c.angleA << " " << c.drift;
  }
}

TEST_F(SwingAway, OffDrawsNothingAndLeavesTheAngles) {
  greetingState.swingAngleA = 2.0f;
  greetingState.swingAngleB = 3.0f;
  StepSwingAway();
  EXPECT_FALSE(AnythingDrawn());
  EXPECT_EQ(greetingState.swingAngleA, 2.0f);
  EXPECT_EQ(greetingState.swingAngleB, 3.0f);
  EXPECT_EQ(greetingState.slideOutCount, 0);
}

TEST_F(SwingAway, EndsInTheFrameTheDriftReaches641) {
  greetingState.swingAwayOn = 1;
  greetingState.slideOutOn = 1;
  greetingState.wipeMode = 2;
  int frame = 0;
  while (greetingState.swingAwayOn != 0 && frame < 1000) {
    ++frame;
    StepSwingAway();
    EXPECT_EQ(greetingState.slideOutCount, frame);
    if (greetingState.swingAwayOn != 0) {
      EXPECT_EQ(greetingState.wipeOn, 0);
      EXPECT_EQ(GetPictureWidth(0), 8);
    }
  }
  EXPECT_EQ(frame, 641);
  EXPECT_EQ(greetingState.wipeOn, 1);
  EXPECT_EQ(greetingState.wipeMode, 0);
  EXPECT_EQ(GetPictureWidth(0), 0);  // picture 0 released
  // Afterwards the count goes on with no effect.
  greetingState.wipeMode = 1;
  run_.Fresh();
  StepSwingAway();
  EXPECT_EQ(greetingState.slideOutCount, 642);
  EXPECT_EQ(greetingState.wipeMode, 1);
  EXPECT_FALSE(AnythingDrawn());
}

TEST_F(SwingAway, LastFrameIsDrawnWithDrift640) {
  greetingState.swingAwayOn = 1;
  greetingState.slideOutOn = 1;
  greetingState.slideOutCount = 640;
  greetingState.swingAwayStepA = 0.0f;
  greetingState.swingAwayStepB = 0.0f;
  greetingState.swingAngleA = 1.5707964f;  // x = 130 + 59 - 640 = -451: off the screen
  StepSwingAway();
  EXPECT_EQ(greetingState.swingAwayOn, 0);
  // One drift less would not have ended it: 639 becomes 640, and the picture stays.
  run_.greeting = GreetingRecords{};
  ASSERT_TRUE(LoadPicture(0, file_.c_str(), kLoadOrdinary));
  greetingState.swingAwayOn = 1;
  greetingState.slideOutOn = 1;
  greetingState.slideOutCount = 639;
  StepSwingAway();
  EXPECT_EQ(greetingState.swingAwayOn, 1);
  EXPECT_EQ(greetingState.wipeOn, 0);
}

TEST_F(SwingAway, DriftWithoutSwingNeverStartsTheWipe) {
  greetingState.slideOutOn = 1;
  for (int i = 0; i < 700; ++i) StepSwingAway();
  EXPECT_EQ(greetingState.slideOutCount, 700);
  EXPECT_EQ(greetingState.wipeOn, 0);
  EXPECT_EQ(GetPictureWidth(0), 8);  // picture 0 is still there
  EXPECT_FALSE(AnythingDrawn());
}

TEST_F(SwingAway, CountStopsAtTheTopOfItsRange) {
  greetingState.slideOutOn = 1;
  greetingState.slideOutCount = INT32_MAX - 1;
  StepSwingAway();
  StepSwingAway();
  EXPECT_EQ(greetingState.slideOutCount, INT32_MAX);
}

}  // namespace
