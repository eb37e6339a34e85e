// The frame cap of PresentFrame against a counter the test drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"

namespace {

// A counter that moves on by one tick at every reading, and a log of what PresentFrame asked.
class PacedPlatform : public HeadlessPlatform {
 public:
  uint64_t frequency = 1010;  // ticks per second: 1010 / (100 + 1) = a period of 10 ticks
  uint64_t now = 5000;        // the next reading
  long readings = 0;
  std::vector<std::string> calls;
  uint64_t CounterFrequency() override { return frequency; }
  uint64_t Counter() override {
    ++readings;
    if (calls.empty() || calls.back() != "Counter") calls.push_back("Counter");
    return now++;
  }
  void PumpEvents() override { calls.push_back("PumpEvents"); }
  void ShowFrame(const uint32_t* p, const GammaRamp& r) override {
    calls.push_back("ShowFrame");
    HeadlessPlatform::ShowFrame(p, r);
  }
  void FrameDone() override {
    calls.push_back("FrameDone");
    HeadlessPlatform::FrameDone();
  }
};

class FramePaceTest : public ::testing::Test {
 protected:
  // The show's settings: a 100 Hz request, a pace of 100 frames per second.
  void Open(int reportedHz) {
    ResetCanvas();
    UsePlatform(&platform);
    platform.SetReportedRefreshRate(reportedHz);
    ASSERT_TRUE(OpenShowScreen(640, 480, 32, "Sprite"));
    SetRefreshRate(100);
    ASSERT_TRUE(SetFramePace(100));
  }
  // Readings of the counter taken by one PresentFrame.
  long Present() {
    const long before = platform.readings;
    PresentFrame();
    return platform.readings - before;
  }
  void TearDown() override { CloseShowScreen(); }
  PacedPlatform platform;
};

TEST_F(FramePaceTest, ADisplayAtTheAskedRateIsPacedByItsRetraceAlone) {
  Open(100);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Present(), 0);
  EXPECT_EQ(platform.FramesDisplayed(), 5);
}

TEST_F(FramePaceTest, AnyOtherRateWaitsUntilMoreThanOnePeriodHasPassed) {
  Open(60);
  EXPECT_EQ(Present(), 1) << "the last wait starts at 0: the first frame does not wait";
  // From 5001 the counter must pass 5000 + 10.
  EXPECT_EQ(Present(), 11);
  EXPECT_EQ(platform.now, 5012u) << "stopped at 5011";
  // Exactly one period after the last stop is not enough; one tick more is.
  platform.now = 5011 + 10;
  EXPECT_EQ(Present(), 2);
  platform.now = 5022 + 11;
  EXPECT_EQ(Present(), 1);
}

TEST_F(FramePaceTest, ThePeriodDropsTheRemainderAndSetFramePaceRestartsTheWaits) {
  Open(144);
  platform.frequency = 1000;  // 1000 / 101 = 9 ticks
  ASSERT_TRUE(SetFramePace(100));
  EXPECT_EQ(Present(), 1);
  EXPECT_EQ(Present(), 10);  // 5001 .. 5010: 5010 - 5000 > 9
  platform.now = 100000;
  ASSERT_TRUE(SetFramePace(100));
  EXPECT_EQ(Present(), 1) << "the wait after SetFramePace counts from 0 again";
}

TEST_F(FramePaceTest, NoCounterMeansNoCap) {
  Open(60);
  platform.frequency = 0;
  EXPECT_FALSE(SetFramePace(100));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Present(), 0);
  // A pace measured on one counter holds no realisation that has none (a test or tool switching).
  platform.frequency = 1010;
  ASSERT_TRUE(SetFramePace(100));
  platform.frequency = 0;
  EXPECT_EQ(Present(), 0);
}

TEST_F(FramePaceTest, ACounterStartedAgainEndsTheWait) {
  Open(60);
  Present();
  Present();  // the last wait ended at 5011
  platform.now = 3;
  EXPECT_EQ(Present(), 1);
  EXPECT_EQ(Present(), 11) << "and the pace goes on from the new count";
}

TEST_F(FramePaceTest, AFrameNotShownIsHeldToTheCapEvenAtTheAskedRate) {
  Open(100);
  platform.SetActive(false);
  EXPECT_EQ(Present(), 1);
  EXPECT_EQ(Present(), 11);
  EXPECT_EQ(platform.FramesDisplayed(), 0);
  EXPECT_EQ(platform.FramesShown(), 2) << "the frames go on";
  platform.SetActive(true);
  EXPECT_EQ(Present(), 0);
  EXPECT_EQ(platform.FramesDisplayed(), 1);
}

TEST_F(FramePaceTest, PresentFrameHandlesEventsShowsWaitsThenEndsTheFrame) {
  Open(60);
  Present();
  platform.calls.clear();
  Present();
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{"PumpEvents", "ShowFrame", "Counter", "FrameDone"}));
}

}  // namespace
