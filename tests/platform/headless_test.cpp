// The headless realisation: scripted keys, the frame limit, messages, failing starts, frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {


class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartKeyboard());
  }
  // Polls the keys as a scene frame does, answers whether the key was held, then presents.
  bool FrameSees(int code) {
    PollKeys();
    const bool down = IsKeyDown(code);
    PresentFrame();
    return down;
  }
  HeadlessPlatform platform{100};
  RunContext run{&platform};
};

TEST_F(HeadlessTest, AScriptedKeyHoldsFromItsFrameOn) {
  platform.ScriptKey(5, kKeyO, false);  // given out of order: still applies after frame 3's entry
  platform.ScriptKey(3, kKeyO, true);
  platform.ScriptKey(6, kKeyO, true);  // one frame, two entries: the later one wins
  platform.ScriptKey(6, kKeyO, false);
  std::string seen;
  for (int frame = 1; frame <= 7; ++frame) seen += FrameSees(kKeyO) ? '1' : '0';
  EXPECT_EQ(seen, "0011000");
}

TEST_F(HeadlessTest, AfterTheFrameLimitTheWindowCountsAsClosed) {
  platform.SetFrameLimit(3);
  std::string seen;
  for (int frame = 1; frame <= 5; ++frame) seen += FrameSees(kKeyEscape) ? '1' : '0';
  EXPECT_EQ(seen, "00011");
  EXPECT_TRUE(platform.QuitRequested());
}

TEST_F(HeadlessTest, MessagesAreKeptAndWrittenLineByLine) {
  testing::internal::CaptureStderr();
  ShowMessage("Error", "Can't open a 640*480");
  ShowMessage("  The End", "Thanks!\r\n\r\n   BYE!");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform.Messages(),
            (std::vector<std::string>{"Error|Can't open a 640*480", "  The End|Thanks!\r\n\r\n   BYE!"}));
  EXPECT_EQ(err, "Error: Can't open a 640*480\n  The End: Thanks!\n\n   BYE!\n");
}

TEST(HeadlessStart, FailStartFailsOnlyTheNamedStart) {
  const char* names[] = {"graphics", "keyboard", "quads", "sound", "music", "screen"};
  for (const char* failing : names) {
    HeadlessPlatform platform;
    RunContext run(&platform);
    platform.FailStart(failing);
    const bool results[] = {StartGraphics(), StartKeyboard(), StartQuads(), StartSound(), StartMusic(),
                            OpenShowScreen(640, 480, 32, "Sprite")};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(results[i], names[i] != std::string(failing)) << names[i] << " with " << failing;
    CloseShowScreen();
    ReleaseGraphics();
  }
}

TEST_F(HeadlessTest, FramesAreNumberedAndSeenWhileTheBackBufferHoldsThem) {
  std::vector<long> numbers;
  std::vector<uint32_t> firstPixels;
  platform.OnFrame([&](long frame) {
    numbers.push_back(frame);
    firstPixels.push_back(BackBuffer()[0]);
  });
  for (int i = 1; i <= 3; ++i) {
    ClearFrame(i, 0, 0);
    PresentFrame();
  }
  EXPECT_EQ(numbers, (std::vector<long>{1, 2, 3}));
  EXPECT_EQ(firstPixels, (std::vector<uint32_t>{0x010000, 0x020000, 0x030000}));
  EXPECT_EQ(platform.FramesShown(), 3);
}

TEST_F(HeadlessTest, ClocksAreTheCallersAndThereIsNoCap) {
  platform.SetTickCount(123456);
  EXPECT_EQ(platform.TickCount(), 123456u);
  EXPECT_FALSE(SetFramePace(100));
}

}  // namespace
