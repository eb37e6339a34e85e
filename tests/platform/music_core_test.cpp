// The music core as every output drives it: the stamp of the chunk heard, a heard position that
// never goes back, position and row from one instant, when the output is let run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/music/MusicCore.h"
#include "platform/music/MusicOutput.h"
#include "support/TestFiles.h"
#include "support/TimingModule.h"
#include "tools/content/writers/XmWriter.h"

namespace {

// An output whose listener hears whatever sample the test says.
class ScriptedOutput : public MusicOutput {
 public:
  bool Open() override { return open = true; }
  void Close() override { open = false; }
  bool IsOpen() override { return open; }
  void Resume() override { ++resumes; }
  void Pause() override { ++pauses; }
  int64_t HeardSample(const RenderMark& mark) override {
    last = mark;
    return heard;
  }

  bool open = false;
  int resumes = 0, pauses = 0;
  int64_t heard = 0;  // the sample the listener hears now
  RenderMark last;    // the mark the core handed over last
};

// Sixteen rows of 441 samples (speed 1 at 250 BPM): rows 0 to 7 of order 0, then of order 1.
const char* SixteenRows() {
  static const std::string path = [] {
    const std::string p = testsupport::ProgramFolder().PathOf("music_core_rows.xm");
    EXPECT_TRUE(SaveXm(testsupport::TimingModule({0, 0}, {8}, 1, 250), p));
    return p;
  }();
  return path.c_str();
}

class MusicCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core.StartSound());
    ASSERT_TRUE(core.Load(0, SixteenRows()));
    core.Play(0);
  }
  // The row the listener hears once `sample` reaches the output, asked as a new frame asks.
  int RowHeardAt(int64_t sample) {
    output.heard = sample;
    core.FrameDone();
    core.Position();
    return core.Row();
  }

  ScriptedOutput output;
  MusicCore core{output, 256};
  std::vector<int16_t> buffer = std::vector<int16_t>(2 * 4096);
};

TEST_F(MusicCoreTest, RowsAreThoseOfTheChunkHeard) {
  ASSERT_TRUE(core.Render(buffer.data(), 4096, 7.5));
  EXPECT_EQ(output.heard, 0);
  struct Case {
    int64_t sample;  // heard now, rising
    int row;         // row of the last sample of the 256-sample chunk that holds it
  };
  // Past the last sample rendered the last chunk's stamp holds: order 1, row 1 (sample 4095).
  const Case cases[] = {{-3, 0}, {0, 0}, {255, 0}, {300, 1}, {1000, 2}, {2047, 4}, {4095, 1}, {9000, 1}};
  for (const Case& c : cases) EXPECT_EQ(RowHeardAt(c.sample), c.row) << "sample " << c.sample;
  EXPECT_EQ(core.Position(), 1);
  EXPECT_EQ(output.last.sampleStart, 0);
  EXPECT_EQ(output.last.sampleEnd, 4096);
  EXPECT_EQ(output.last.time, 7.5);
}

TEST_F(MusicCoreTest, TheHeardPositionNeverGoesBack) {
  ASSERT_TRUE(core.Render(buffer.data(), 2048, 0));
  EXPECT_EQ(RowHeardAt(1000), 2);
  EXPECT_EQ(RowHeardAt(300), 2);  // an output clock that slips back changes nothing
  // A new play starts the clock afresh.
  core.Play(0);
  ASSERT_TRUE(core.Render(buffer.data(), 2048, 0));
  EXPECT_EQ(RowHeardAt(300), 1);
}

TEST_F(MusicCoreTest, ARowAnswersFromThePositionsInstantUntilTheFrameEnds) {
  ASSERT_TRUE(core.Render(buffer.data(), 4096, 0));
  output.heard = 100;
  EXPECT_EQ(core.Position(), 0);
  output.heard = 1000;  // the music moves on between the two questions
  EXPECT_EQ(core.Row(), 0);
  EXPECT_EQ(core.Row(), 2) << "a second row question takes a new instant";
  output.heard = 1100;
  EXPECT_EQ(core.Position(), 0);
  core.FrameDone();
  output.heard = 2047;
  EXPECT_EQ(core.Row(), 4) << "after the frame a row question takes its own instant";
}

TEST_F(MusicCoreTest, NothingIsHeardBeforeTheFirstRenderOrWithoutAModule) {
  output.heard = 1000;
  EXPECT_EQ(core.Position(), 0);
  EXPECT_EQ(core.Row(), 0);
  core.Stop();
  buffer.assign(buffer.size(), 5);
  EXPECT_FALSE(core.Render(buffer.data(), 100, 0));
  for (size_t i = 0; i < 200; ++i) ASSERT_EQ(buffer[i], 0) << i;
  EXPECT_EQ(buffer[200], 5) << "only the samples asked for";
  EXPECT_EQ(core.Position(), 0);
}

TEST_F(MusicCoreTest, TheOutputRunsFromTheFirstVolumeQueryOrFrameAfterAPlay) {
  EXPECT_EQ(output.resumes, 0) << "a play waits, so a volume set right after it holds from the start";
  core.SetVolume(0, 0);
  EXPECT_EQ(output.resumes, 1);
  core.SetVolume(0, 10);
  core.Position();
  core.FrameDone();
  EXPECT_EQ(output.resumes, 1);
  const int pauses = output.pauses;
  core.Stop();
  EXPECT_EQ(output.pauses, pauses + 1);
  core.Play(0);
  core.Row();
  EXPECT_EQ(output.resumes, 2);
  core.Play(0);
  core.FrameDone();
  EXPECT_EQ(output.resumes, 3);
  // Nothing plays on a closed output.
  core.ReleaseSound();
  EXPECT_FALSE(output.open);
  core.Play(0);
  core.FrameDone();
  EXPECT_EQ(output.resumes, 3);
  EXPECT_FALSE(core.Playing());
}

}  // namespace
