// The frame cap of PresentFrame against a counter the test drives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

// A counter that moves on by one tick at every reading and by the time slept at every sleep, and
// a log of what PresentFrame asked.
class PacedPlatform : public HeadlessPlatform {
 public:
  uint64_t frequency = 1010;  // ticks per second: 1010 / (100 + 1) = a period of 10 ticks
  uint64_t now = 5000;        // the next reading
  uint64_t last = 0;          // the last reading
  long readings = 0;
  // A sleep lasts the ticks asked for times sleepTimes / sleepShare: a sleep cut short or overrun.
  uint64_t sleepTimes = 1, sleepShare = 1;
  std::vector<uint64_t> sleeps;  // ticks asked for by each sleep
  std::vector<std::string> calls;
  uint64_t CounterFrequency() override { return frequency; }
  uint64_t Counter() override {
    ++readings;
    if (calls.empty() || calls.back() != "Counter") calls.push_back("Counter");
    last = now++;
    return last;
  }
  void Sleep(uint64_t ticks) override {
    calls.push_back("Sleep");
    sleeps.push_back(ticks);
    now += ticks * sleepTimes / sleepShare;
  }
  void PumpEvents() override { calls.push_back("PumpEvents"); }
  void ShowFrame(const FrameRows& f, const GammaRamp& r) override {
    calls.push_back("ShowFrame");
    HeadlessPlatform::ShowFrame(f, r);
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
  RunContext run{&platform};
};

TEST_F(FramePaceTest, ADisplayAtTheAskedRateIsPacedByItsRetraceAlone) {
  Open(100);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Present(), 0);
  EXPECT_EQ(platform.FramesDisplayed(), 5);
}

TEST_F(FramePaceTest, AnyOtherRateWaitsUntilMoreThanOnePeriodHasPassed) {
  Open(60);
  EXPECT_EQ(Present(), 1) << "the last wait starts at 0: the first frame does not wait";
  EXPECT_TRUE(platform.sleeps.empty());
  // From 5001 the counter must pass 5000 + 10: a sleep to the last tick, then one look.
  Present();
  EXPECT_EQ(platform.last, 5011u);
  EXPECT_EQ(platform.sleeps, std::vector<uint64_t>{9});
  // Exactly one period after the last stop is not enough; one tick more is. Within the last
  // millisecond (one tick here) the counter is watched, not slept on.
  platform.now = 5011 + 10;
  EXPECT_EQ(Present(), 2);
  EXPECT_EQ(platform.last, 5022u);
  platform.now = 5022 + 11;
  EXPECT_EQ(Present(), 1);
  EXPECT_EQ(platform.sleeps.size(), 1u);
}

// A counter of a microsecond a tick, read once a microsecond: a frame of 9,900 ticks.
TEST_F(FramePaceTest, TheWaitSleepsThenWatchesOnlyItsLastMillisecond) {
  Open(60);
  platform.frequency = 1000000;
  platform.now = 1000000;  // a counter well past one period: the first frame does not wait
  ASSERT_TRUE(SetFramePace(100));
  Present();
  const uint64_t start = platform.last;
  for (int frame = 0; frame < 5; ++frame) {
    const long readings = Present();
    EXPECT_EQ(platform.last, start + 9901 * (frame + 1)) << "each frame lasts just over its period";
    EXPECT_LE(readings, 1002) << "only the last millisecond is watched";
  }
  ASSERT_EQ(platform.sleeps.size(), 5u);
  for (const uint64_t ticks : platform.sleeps) EXPECT_EQ(ticks, 9901u - 1 - 1000);
}

TEST_F(FramePaceTest, ASleepCutShortSleepsAgainAndOneOverrunEndsTheWait) {
  Open(60);
  platform.frequency = 1000000;
  platform.now = 1000000;  // a counter well past one period: the first frame does not wait
  ASSERT_TRUE(SetFramePace(100));
  Present();
  uint64_t start = platform.last;
  platform.sleepShare = 3;  // every sleep a third of what was asked
  Present();
  EXPECT_EQ(platform.last, start + 9901) << "the frame still ends on time";
  EXPECT_GT(platform.sleeps.size(), 3u);
  // A sleep three times too long: the frame ends at the first look after it, and the next one
  // counts its period from there.
  platform.sleepShare = 1;
  platform.sleepTimes = 3;
  platform.sleeps.clear();
  start = platform.last;
  Present();
  EXPECT_EQ(platform.sleeps.size(), 1u);
  EXPECT_EQ(platform.last, start + 1 + 3 * 8900 + 1);
}

TEST_F(FramePaceTest, ThePeriodDropsTheRemainderAndSetFramePaceRestartsTheWaits) {
  Open(144);
  platform.frequency = 1000;  // 1000 / 101 = 9 ticks
  ASSERT_TRUE(SetFramePace(100));
  EXPECT_EQ(Present(), 1);
  Present();
  EXPECT_EQ(platform.last, 5010u) << "5010 - 5000 > 9";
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
  Present();
  EXPECT_EQ(platform.last, 3u + 11) << "and the pace goes on from the new count";
}

TEST_F(FramePaceTest, AFrameNotShownIsHeldToTheCapEvenAtTheAskedRate) {
  Open(100);
  platform.SetActive(false);
  EXPECT_EQ(Present(), 1);
  Present();
  EXPECT_EQ(platform.last, 5011u);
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
            (std::vector<std::string>{"PumpEvents", "ShowFrame", "Counter", "Sleep", "Counter", "FrameDone"}));
}

}  // namespace
