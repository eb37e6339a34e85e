// Music through the headless realisation: the volume scale, order and row in lockstep with the
// frames, exact and repeatable sound, loads that fail; the stamp ring of the audio callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/music/AudioRing.h"
#include "platform/music/ModulePlayer.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/TestFiles.h"
#include "tools/content/writers/XmWriter.h"

namespace {

constexpr int kRowsPerPattern = 4;
constexpr int kOrders = 3;

// Three orders of four-row patterns. Speed 1 at 250 BPM makes a tick, and so a row, last
// 2.5 * 44100 / 250 = 441 samples: one frame at 100 frames per second. Every row strikes a note,
// so the sound is never silent.
XmModule LockstepModule() {
  XmModule m;
  m.name = "lockstep";
  m.channels = 2;
  m.speed = 1;
  m.bpm = 250;
  m.orders = {0, 1, 2};
  for (int p = 0; p < kOrders; ++p) {
    XmPattern pattern;
    pattern.rows = kRowsPerPattern;
    pattern.cells.resize(kRowsPerPattern * m.channels);
    for (int r = 0; r < kRowsPerPattern; ++r) {
      pattern.cells[r * m.channels].note = static_cast<uint8_t>(40 + p * 5 + r);
      pattern.cells[r * m.channels].instrument = 1;
    }
    m.patterns.push_back(pattern);
  }
  XmSample wave;
  wave.name = "square";
  for (int i = 0; i < 64; ++i) wave.data.push_back(i < 32 ? 90 : -90);
  wave.loopLength = 64;
  wave.loopType = 1;
  XmInstrument instrument;
  instrument.name = "square";
  instrument.samples.push_back(wave);
  m.instruments.push_back(instrument);
  return m;
}

const char* ModuleFile() {
  static const std::string path = [] {
    const std::string p = testsupport::ProgramFolder().PathOf("music_test_lockstep.xm");
    EXPECT_TRUE(SaveXm(LockstepModule(), p));
    return p;
  }();
  return path.c_str();
}

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(StartMusic());
    ASSERT_TRUE(LoadMusic(0, ModuleFile()));
  }
  void TearDown() override { ReleaseMusic(); }
  // What a frame does for the music: show time passes by one frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) platform.FrameDone();
  }
  HeadlessPlatform platform{100};
  RunContext run{&platform};
};

TEST_F(MusicTest, VolumeReachesThePlayerOnlyOnceThePlayHasStarted) {
  SetMusicVolume(0, 50);
  EXPECT_EQ(platform.PlayerVolume(), 0) << "no module plays yet";
  PlayMusic(0);
  EXPECT_EQ(platform.PlayerVolume(), 64) << "a volume set before PlayMusic is not kept";
  SetMusicVolume(1, 10);
  EXPECT_EQ(platform.PlayerVolume(), 64) << "another slot's volume is not the playing one";

  const struct {
    int level, player;
  } table[] = {{1, 0}, {2, 1}, {99, 63}, {100, 64}, {0, 0}, {50, 32}, {51, 32}, {150, 64}, {-3, 0}};
  for (const auto& c : table) {
    SetMusicVolume(0, c.level);
    EXPECT_EQ(platform.PlayerVolume(), c.player) << "level " << c.level;
  }
  StopMusic();
  SetMusicVolume(0, 100);
  EXPECT_EQ(platform.PlayerVolume(), 0) << "a stopped module takes no volume";
}

TEST_F(MusicTest, OrderAndRowAreThoseOfTheLastFrameRendered) {
  PlayMusic(0);
  EXPECT_EQ(GetMusicPosition(), 0);
  EXPECT_EQ(GetMusicRow(), 0);
  // Two full passes and a bit: the song loops back to its first order.
  for (int frame = 1; frame <= 2 * kOrders * kRowsPerPattern + 5; ++frame) {
    Frames(1);
    const int row = (frame - 1) % (kOrders * kRowsPerPattern);
    ASSERT_EQ(GetMusicPosition(), row / kRowsPerPattern) << "after frame " << frame;
    ASSERT_EQ(GetMusicRow(), row % kRowsPerPattern) << "after frame " << frame;
  }
}

TEST_F(MusicTest, NothingIsRenderedBeforeTheFirstFrameNorWithoutAModule) {
  std::vector<size_t> counts;
  long nonZero = 0;
  platform.OnAudio([&](const int16_t* s, size_t frames) {
    counts.push_back(frames);
    for (size_t i = 0; i < 2 * frames; ++i) nonZero += s[i] != 0;
  });
  Frames(3);  // nothing plays: silence, but the sound track keeps pace with the frames
  EXPECT_EQ(nonZero, 0);
  PlayMusic(0);
  EXPECT_EQ(GetMusicRow(), 0);
  Frames(2);
  EXPECT_GT(nonZero, 0);
  EXPECT_EQ(counts, std::vector<size_t>(5, 441));
  EXPECT_EQ(GetMusicRow(), 1);
  StopMusic();
  EXPECT_EQ(GetMusicPosition(), 0);
  EXPECT_EQ(GetMusicRow(), 0);
}

TEST(MusicLockstep, FrameRatesThatDoNotDivideTheSampleRateLoseNoSample) {
  for (int fps : {60, 101, 7}) {
    HeadlessPlatform platform(fps);
    size_t total = 0, least = 1u << 30, most = 0;
    platform.OnAudio([&](const int16_t*, size_t frames) {
      total += frames;
      least = std::min(least, frames);
      most = std::max(most, frames);
    });
    for (int i = 0; i < 2 * fps; ++i) platform.FrameDone();
    EXPECT_EQ(total, 2u * 44100) << fps << " fps";
    EXPECT_LE(most - least, 1u) << fps << " fps";
  }
}

// The sound of a run: frames of music with a volume change along the way.
std::vector<int16_t> Render(int frames, int volumeAt, int volume) {
  HeadlessPlatform platform(100);
  RunContext run(&platform);
  std::vector<int16_t> sound;
  platform.OnAudio([&](const int16_t* s, size_t n) { sound.insert(sound.end(), s, s + 2 * n); });
  EXPECT_TRUE(LoadMusic(0, ModuleFile()));
  PlayMusic(0);
  for (int f = 0; f < frames; ++f) {
    if (f == volumeAt) SetMusicVolume(0, volume);
    platform.FrameDone();
  }
  ReleaseMusic();
  return sound;
}

TEST(MusicRender, TwoRunsSoundByteForByteTheSame) {
  const std::vector<int16_t> a = Render(60, 20, 40);
  const std::vector<int16_t> b = Render(60, 20, 40);
  ASSERT_EQ(a.size(), 60u * 441 * 2);
  EXPECT_TRUE(a == b);
}

TEST(MusicRender, VolumeIsAnExactLinearGainRampedOverOneFrame) {
  const std::vector<int16_t> full = Render(4, -1, 0);
  const std::vector<int16_t> half = Render(4, 1, 50);  // 32 of 64 from the second frame on
  ASSERT_EQ(full.size(), half.size());
  const size_t frame = 441 * 2;
  for (size_t i = 0; i < frame; ++i) ASSERT_EQ(half[i], full[i]) << "sample " << i;
  // The second frame slides from 64 down to 32: its last pair is already at the new volume.
  for (size_t i = 2 * frame - 2; i < full.size(); ++i)
    ASSERT_EQ(half[i], full[i] * 32 / 64) << "sample " << i;
  // Half-way through the slide the gain lies between the two volumes.
  long fullSum = 0, halfSum = 0;
  for (size_t i = frame + frame / 2 - 40; i < frame + frame / 2 + 40; ++i) {
    fullSum += std::abs(full[i]);
    halfSum += std::abs(half[i]);
  }
  EXPECT_GT(halfSum, fullSum / 2 + 40);
  EXPECT_LT(halfSum, fullSum - 40);
}

TEST(MusicRender, AVolumeSetBeforeTheFirstFrameHoldsFromTheFirstSample) {
  // The show starts its music and silences it at once: not one sample may sound loud.
  const std::vector<int16_t> full = Render(2, -1, 0);
  const std::vector<int16_t> quiet = Render(2, 0, 50);
  const std::vector<int16_t> silent = Render(2, 0, 1);
  for (size_t i = 0; i < full.size(); ++i) {
    ASSERT_EQ(quiet[i], full[i] * 32 / 64) << "sample " << i;
    ASSERT_EQ(silent[i], 0) << "sample " << i;
  }
}

TEST_F(MusicTest, PlayingAgainStartsTheSongAfresh) {
  std::vector<int16_t> sound;
  platform.OnAudio([&](const int16_t* s, size_t n) { sound.insert(sound.end(), s, s + 2 * n); });
  PlayMusic(0);
  Frames(7);
  const std::vector<int16_t> first(sound.begin(), sound.begin() + 3 * 441 * 2);
  PlayMusic(0);
  EXPECT_EQ(GetMusicRow(), 0);
  EXPECT_EQ(GetMusicPosition(), 0);
  sound.clear();
  Frames(3);
  EXPECT_TRUE(sound == first);
}

TEST_F(MusicTest, AFailedLoadLeavesTheSlotAsItWas) {
  const std::string garbage = testsupport::ProgramFolder().WriteText(
      "music_test_garbage.xm", "This is a text file, not a module at all.\n");
  const std::string missing = testsupport::ProgramFolder().PathOf("music_test_missing.xm");
  PlayMusic(0);
  Frames(5);
  EXPECT_EQ(GetMusicPosition(), 1);
  EXPECT_FALSE(LoadMusic(0, missing.c_str()));
  EXPECT_FALSE(LoadMusic(0, garbage.c_str()));
  EXPECT_FALSE(LoadMusic(0, nullptr));
  EXPECT_FALSE(LoadMusic(-1, ModuleFile()));
  Frames(1);
  EXPECT_EQ(GetMusicPosition(), 1) << "the module plays on";
  EXPECT_EQ(GetMusicRow(), 1);
  EXPECT_EQ(platform.LastTracker(), "FastTracker v2.00") << "taken from the module that loaded";
}

TEST_F(MusicTest, LoadingOverOrFreeingThePlayingModuleStopsIt) {
  PlayMusic(0);
  Frames(5);
  ASSERT_TRUE(LoadMusic(0, ModuleFile()));
  EXPECT_EQ(GetMusicPosition(), 0);
  Frames(5);
  EXPECT_EQ(GetMusicPosition(), 0) << "the new module waits for PlayMusic";
  PlayMusic(0);
  Frames(5);
  EXPECT_EQ(GetMusicPosition(), 1);
  FreeMusic(0);
  EXPECT_EQ(GetMusicPosition(), 0);
  PlayMusic(0);
  Frames(1);
  EXPECT_EQ(GetMusicRow(), 0) << "an empty slot plays nothing";
  ASSERT_TRUE(LoadMusic(3, ModuleFile()));
  PlayMusic(3);
  Frames(6);
  EXPECT_EQ(GetMusicRow(), 1);
  FreeMusic(0);  // another slot: the music plays on
  EXPECT_EQ(GetMusicRow(), 1);
}

}  // namespace

// ---- The stamp ring between the audio callback and the frame thread ----
namespace {

AudioStamp StampFor(int64_t n) {  // stamp n covers samples 256 n .. 256 n + 255
  return AudioStamp{256 * (n + 1), static_cast<int32_t>(n / 64), static_cast<int32_t>(n % 64)};
}

TEST(AudioRingTest, FindsTheChunkHoldingASample) {
  AudioRing ring;
  AudioStamp s;
  EXPECT_FALSE(ring.Find(0, &s));
  for (int n = 0; n < 10; ++n) ring.Push(StampFor(n));
  const struct {
    int64_t sample, stampIndex;
  } table[] = {{-5, 0}, {0, 0}, {255, 0}, {256, 1}, {1000, 3}, {2559, 9}, {99999, 9}};
  for (const auto& c : table) {
    ASSERT_TRUE(ring.Find(c.sample, &s));
    EXPECT_EQ(s.sampleEnd, StampFor(c.stampIndex).sampleEnd) << "sample " << c.sample;
  }
  // Overwritten stamps are gone: the oldest held answers for samples before it.
  for (int n = 10; n < 10 + AudioRing::kCapacity; ++n) ring.Push(StampFor(n));
  ASSERT_TRUE(ring.Find(0, &s));
  EXPECT_EQ(s.sampleEnd, StampFor(10).sampleEnd);
  ring.Clear();
  EXPECT_FALSE(ring.Find(0, &s));
}

TEST(AudioRingTest, AReaderNeverSeesAHalfWrittenStamp) {
  AudioRing ring;
  constexpr int64_t kStamps = 200000;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (int64_t n = 0; n < kStamps; ++n) ring.Push(StampFor(n));
    done = true;
  });
  long checked = 0, torn = 0;
  while (!done || checked == 0) {
    AudioStamp s;
    if (!ring.Find(256 * (checked % 1000), &s)) continue;
    const int64_t n = s.sampleEnd / 256 - 1;
    torn += s.order != StampFor(n).order || s.row != StampFor(n).row;
    ++checked;
  }
  producer.join();
  EXPECT_EQ(torn, 0) << "of " << checked;
}

}  // namespace
