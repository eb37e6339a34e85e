// A whole headless show of a few hundred frames from a folder of hand-made files: the greeting's
// phases follow the music and the text, frames carry pictures, and a run repeats exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "show/Catalogue.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "tests/show/ShowFiles.h"

namespace {

using showtest::Bmp;
using showtest::TempFolder;

// What one run left behind, frame by frame.
struct RunRecord {
  std::vector<uint64_t> frameHashes;  // FNV-1a of each frame as shown, ramp applied
  std::vector<int> nonBlack;          // pixels of each frame that are not black
  long scrollerFrame = 0;             // first frame after which scrollerOn was set
  long swingAwayFrame = 0;            // first frame after which swingAwayOn was set
  long slideOutFrame = 0;             // first frame after which slideOutOn was set
  uint64_t audioHash = 1469598103934665603ull;
  size_t audioFrames = 0;
  std::vector<std::string> messages;
  int exitCode = -1;
};

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start of the module: 9 one-row patterns, then order position 9 of 64 rows, then 10 and on.
    std::vector<int> orders(9, 0);
    orders.insert(orders.end(), {1, 2, 2, 2});
    folder.Write("soundtrack.xm", WriteXm(showtest::TimingModule(orders, {1, 64, 64}, 2, 250)));
    folder.Write("cace.scr", Bmp(200, 150, 0xC0A080, 0xC0A080));
    folder.Write("rose.scr", Bmp(64, 64, 0xE02040, 0));
    folder.Write("happy0.scr", Bmp(32, 32, 0x40E040, 0x40E040));
    for (int n = 0; n < 8; ++n)
      folder.Write("star" + std::to_string(n) + ".scr", Bmp(16, 16, 0xFFFF00, 0xFFFF00));
    folder.Write("_.scr", Bmp(40, 40, 0x0000FE, 0x0000FE));
    for (char c = '0'; c <= '9'; ++c)
      folder.Write(std::string(1, c) + ".scr", Bmp(40, 40, 0xFEFEFE, 0x00FF00));
    folder.Write("scr.scr", Bmp(640, 480, 0x203040, 0x203040));
    folder.Write("scr0.scr", Bmp(640, 480, 0x402030, 0x402030));
    // "+" enters the right-most slot a few frames into the scroller.
    folder.WriteText("text", "0123456789012345678+9*0123456789\r\n");
  }

  RunRecord Run(uint32_t seed, long frames) {
    RunRecord record;
    HeadlessPlatform platform;
    ShowRun run(&platform);
    platform.SetTickCount(seed);
    platform.SetFrameLimit(frames);
    std::vector<uint32_t> shown(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    platform.OnFrame([&](long frame) {
      CopyThroughRamp(BackBuffer(), shown.data(), shown.size(), RampInForce());
      uint64_t hash = 1469598103934665603ull;
      int lit = 0;
      for (const uint32_t p : shown) {
        hash = (hash ^ (p & 0xFFFFFF)) * 1099511628211ull;
        lit += (p & 0xFFFFFF) != 0;
      }
      record.frameHashes.push_back(hash);
      record.nonBlack.push_back(lit);
      if (Greeting().state.scrollerOn && record.scrollerFrame == 0) record.scrollerFrame = frame;
      if (Greeting().state.swingAwayOn && record.swingAwayFrame == 0) record.swingAwayFrame = frame;
      if (Greeting().state.slideOutOn && record.slideOutFrame == 0) record.slideOutFrame = frame;
    });
    platform.OnAudio([&](const int16_t* samples, size_t count) {
      for (size_t i = 0; i < 2 * count; ++i)
        record.audioHash = (record.audioHash ^ static_cast<uint16_t>(samples[i])) * 1099511628211ull;
      record.audioFrames += count;
    });
    record.exitCode = RunShow();
    record.messages = platform.Messages();
    return record;
  }

  TempFolder folder{TempFolder::kMakeCurrent};
};

TEST_F(HeadlessRunTest, GreetingFollowsMusicAndTextAndRepeatsExactly) {
  constexpr long kFrames = 400;
  const RunRecord first = Run(1234, kFrames);
  EXPECT_EQ(first.exitCode, 0);
  // The frame limit holds Escape: the greeting ends by it, so no closing message.
  ASSERT_EQ(first.messages.size(), 1u);
  ASSERT_GE(first.frameHashes.size(), static_cast<size_t>(kFrames));
  EXPECT_LE(first.frameHashes.size(), static_cast<size_t>(kFrames + 1));
  EXPECT_EQ(first.audioFrames, first.frameHashes.size() * 441) << "441 samples a frame at 100 fps";

  // Order position 9 row 63 is heard once 145 frames have played; position 10 row 0 after 147.
  EXPECT_EQ(first.swingAwayFrame, 146);
  EXPECT_EQ(first.scrollerFrame, 148);
  // "+" is the text's 20th character, so it reaches slot 15 when the text has moved on by five.
  // At 2 pixels a frame scrollX goes from -64 below -116 in 27 frames, then every 25 frames:
  // the fifth move comes after 27 + 4 * 25 = 127 scroller frames, and the next frame reads "+".
  EXPECT_EQ(first.slideOutFrame, first.scrollerFrame + 127);
  // The rose spiral draws from the start; the scroller's glyphs and the swinging picture later.
  EXPECT_GT(first.nonBlack[20], 0);
  EXPECT_GT(first.nonBlack[200], 0);

  // Same files, seed and frames: the same pictures and the same sound, frame for frame.
  const RunRecord again = Run(1234, kFrames);
  EXPECT_EQ(again.frameHashes, first.frameHashes);
  EXPECT_EQ(again.audioHash, first.audioHash);
}

}  // namespace
