// The greeting loop's frame against independent expectations: the beat table over every row of
// order position 9, order and row read as their signed low byte, and the effects' drawing order.
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "greeting/GreetingFixture.h"
#include "greeting/GreetingScene.h"

namespace {


class GreetingFrameTest : public GreetingFixture {
 protected:
  // Runs the scene; after frame f has been presented, onFrame(f) sees its state and back buffer.
  bool Run(const std::function<void(long)>& onFrame) {
    platform_->OnFrame(onFrame);
    return RunGreetingScene();
  }
};

TEST_F(GreetingFrameTest, BeatTableOverEveryRowOfPositionNine) {
  const std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 1, 1, 64, 8};
  PlayModule(SyncModule(rows));
  std::vector<GreetingState> seen;  // seen[r]: the frame that read position 9, row r
  const long first = FrameReading(rows, 9, 0);
  platform_->OnFrame([&](long frame) {
    if (frame >= first && frame < first + 64) seen.push_back(greetingState);
  });
  platform_->ScriptKey(first + 64, kKeyEscape, true);
  EXPECT_FALSE(RunGreetingScene());
  ASSERT_EQ(seen.size(), 64u);

  // The beat rows; the pulse jumps to 700 on them and shrinks by 12 a row (down to under 12) between.
  const std::set<int> beats = {0, 4, 30, 32, 36, 46, 48, 52, 56, 58, 59, 60, 62};
  int onBeat = 0, size = 0;
  for (int row = 0; row < 64; ++row) {
    if (row == 63) {
      // onBeat stays as row 62 left it.
    } else if (beats.count(row) != 0) {
      onBeat = 1;
    } else {
      onBeat = 0;
      if (size >= 12) size -= 12;
    }
    if (onBeat == 1) size = 700;
    const GreetingState& s = seen[static_cast<size_t>(row)];
    EXPECT_EQ(s.onBeat, onBeat) << "row " << row;
    EXPECT_EQ(s.pulseSize, size) << "row " << row;
    EXPECT_EQ(s.pulseOn, row == 63 ? 0 : 1) << "row " << row;
    EXPECT_EQ(s.swingAwayOn, row == 63 ? 1 : 0) << "row " << row;
    EXPECT_EQ(s.swingOn, 0) << "row " << row;
  }
}

// Answers order position and row from a script, one pair per frame: what a player reporting
// values above 255 would give.
class ScriptedMusicPlatform : public HeadlessPlatform {
 public:
  std::vector<std::pair<int, int>> script;  // (position, row) read in frame 1, 2, ...
  int GetMusicPosition() override { return Now().first; }
  int GetMusicRow() override { return Now().second; }

 private:
  std::pair<int, int> Now() {
    const auto frame = static_cast<size_t>(FramesShown());
    return frame < script.size() ? script[frame] : std::pair<int, int>{0, 0};
  }
};

TEST_F(GreetingFrameTest, OrderAndRowAreReadAsTheirSignedLowByte) {
  ScriptedMusicPlatform music;
  run_->device = &music;
  ASSERT_TRUE(OpenShowScreen(kScreenWidth, kScreenHeight, 32, "Sprite"));
  music.script = {
      {128 + 9, 0},    // frame 1: position 137 is -119 as a signed byte: no table entry
      {256 + 9, 1},    // frame 2: position 265 reads as 9: the pulse starts
      {9, 256 + 4},    // frame 3: row 260 reads as 4, a beat row
      {9, 128 + 4},    // frame 4: row 132 is -124: "any other row"
      {9, 512 + 63},   // frame 5: row 575 reads as 63: the swing-away takes over
      {128 + 10, 0},   // frame 6: position 138 is -118: no start
      {256 + 10, 256}, // frame 7: reads as position 10, row 0: scroller and bursts start
  };
  std::vector<GreetingState> seen;
  music.OnFrame([&](long) { seen.push_back(greetingState); });
  music.ScriptKey(8, kKeyEscape, true);
  EXPECT_FALSE(RunGreetingScene());
  run_->device = platform_.get();
  ASSERT_EQ(seen.size(), 8u);

  EXPECT_EQ(seen[0].swingOn, 1);
  EXPECT_EQ(seen[0].pulseOn, 0);
  EXPECT_EQ(seen[1].pulseOn, 1);
  EXPECT_EQ(seen[1].onBeat, 0);
  EXPECT_EQ(seen[2].onBeat, 1);
  EXPECT_EQ(seen[2].pulseSize, 700);
  EXPECT_EQ(seen[3].onBeat, 0);
  EXPECT_EQ(seen[3].pulseSize, 688);
  EXPECT_EQ(seen[4].swingAwayOn, 1);
  EXPECT_EQ(seen[4].pulseOn, 0);
  EXPECT_EQ(seen[5].scrollerOn, 0);
  EXPECT_EQ(seen[5].burstsOn, 0);
  EXPECT_EQ(seen[6].scrollerOn, 1);
  EXPECT_EQ(seen[6].burstsOn, 1);
}

TEST_F(GreetingFrameTest, TheScrollerLiesOverABackgroundAtRest) {
  const std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 64};
  PlayModule(SyncModule(rows));
  constexpr uint32_t kBackground = 0x00203040;
  constexpr uint32_t kGlyph = 0x00E0C020;
  LoadSolidPicture(260, kScreenWidth, kScreenHeight, kBackground);
  LoadSolidPicture('a', 40, 40, kGlyph);
  greetingState.scrollText = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
  const long start10 = FrameReading(rows, 10, 0);
  long glyph = -1, background = -1;
  platform_->ScriptKey(start10 + 2, kKeyEscape, true);
  EXPECT_FALSE(Run([&](long frame) {
    GreetingState& s = greetingState;
    if (frame == start10) {
      ASSERT_EQ(s.scrollerOn, 1);
      // The first background has dropped in and lies at rest.
      s.wipeOn = 1;
      s.wipeMode = 2;
      s.wipeOffset = 0.0f;
      s.backgroundPicture = 260;
    }
    if (frame == start10 + 2) {
      glyph = background = 0;
      for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
        glyph += BackBuffer()[i] == kGlyph;
        background += BackBuffer()[i] == kBackground;
      }
    }
  }));
  // Glyphs over the background and nothing else (the bursts have no star pictures here).
  EXPECT_GT(glyph, 40 * 40);
  EXPECT_GT(background, 0);
  EXPECT_EQ(glyph + background, kScreenWidth * kScreenHeight);
}

}  // namespace
