// Greeting loop run headless: set-up, music table and beat rows, volume ramp, speed keys, fade-out.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "greeting/GreetingFixture.h"
#include "greeting/GreetingScene.h"
#include "platform/Numbers.h"

namespace {


// What a test sees of one frame, taken when the frame has been presented.
struct FrameRecord {
  GreetingState state;
  int playerVolume;  // 0..64
  GammaRamp ramp;    // the ramp the frame was shown through
};

// The ramp that fade level L gives from a reference: the reference capped at L * 256.
void ExpectCappedRamp(const GammaRamp& ramp, const GammaRamp& reference, int level, long frame) {
  const uint16_t cap = static_cast<uint16_t>(level * 256);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(ramp.red[i], std::min(reference.red[i], cap)) << "frame " << frame << " entry " << i;
    ASSERT_EQ(ramp.green[i], std::min(reference.green[i], cap)) << "frame " << frame << " entry " << i;
    ASSERT_EQ(ramp.blue[i], std::min(reference.blue[i], cap)) << "frame " << frame << " entry " << i;
  }
}

class GreetingLoopTest : public GreetingFixture {
 protected:
  // Runs the scene, recording every frame; frames_[0] is frame 1.
  bool Run() {
    platform_->OnFrame([this](long frame) {
      EXPECT_EQ(frame, static_cast<long>(frames_.size()) + 1);
      frames_.push_back({greetingState, platform_->PlayerVolume(), RampInForce()});
      if (onFrame_) onFrame_(frame);
    });
    return RunGreetingScene();
  }

  const FrameRecord& At(long frame) const { return frames_.at(static_cast<size_t>(frame - 1)); }

  std::vector<FrameRecord> frames_;
  std::function<void(long)> onFrame_;
};

TEST_F(GreetingLoopTest, SetUpAssignsTheSceneStartFieldsAndRecordsTheRampInForce) {
  GreetingState& s = greetingState;
  // Leftovers in every field the set-up assigns.
  s.fadeLevel = 7.0f;
  s.musicVolume = 50.0f;
  s.scrollSpeed = 3.5f;
  s.scrollX = 5;
  s.scrollIndex = 9;
  s.scrollPhase = 1.0f;
  s.scrollPhaseStep = 1.0f;
  s.scrollPhaseDrift = 1.0f;
  s.wipeOffset = 3.0f;
  s.wipeVelocity = 3.0f;
  s.backgroundPicture = 3;
  s.burstTwist = 3.0f;
  s.swingAwayStepA = 3.0f;
  s.swingAwayStepB = 3.0f;
  s.pulseSize = 3;
  // A ramp already lowered when the scene starts becomes the new reference.
  ASSERT_TRUE(SetScreenGamma(0, 0, 0, 1));
  ASSERT_TRUE(SetScreenGamma(100, 100, 100, 0));
  const GammaRamp inForce = RampInForce();
  ASSERT_EQ(inForce.red[255], 100 * 256);
  platform_->ScriptKey(1, kKeyEscape, true);

  EXPECT_FALSE(Run());
  ASSERT_EQ(frames_.size(), 1u);
  const GreetingState& f = At(1).state;
  EXPECT_EQ(f.sceneState, 0);
  EXPECT_EQ(f.fadeLevel, 255.0f);
  EXPECT_EQ(f.musicVolume, 0.07f) << "one ramp step in the first frame";
  EXPECT_EQ(f.burstsOn, 0);
  EXPECT_EQ(f.scrollerOn, 0);
  EXPECT_EQ(f.swingOn, 1);
  EXPECT_EQ(f.pulseSize, 0);
  EXPECT_EQ(f.swingAwayOn, 0);
  EXPECT_EQ(f.swingAwayStepA, 0.02f);
  EXPECT_EQ(f.swingAwayStepB, std::nextafter(0.05f, 0.0f));
  EXPECT_EQ(f.wipeOffset, -480.0f);
  EXPECT_EQ(f.wipeVelocity, 6.8f);
  EXPECT_EQ(f.backgroundPicture, 260);
  EXPECT_EQ(f.burstTwist, 1.0f);
  EXPECT_EQ(f.scrollSpeed, 2.0f);
  EXPECT_EQ(f.scrollX, -64);
  EXPECT_EQ(f.scrollIndex, 0);
  EXPECT_EQ(f.scrollPhase, 0.0f);
  EXPECT_EQ(f.scrollPhaseStep, 0.2f);
  EXPECT_EQ(f.scrollPhaseDrift, 0.02f);
  const GammaRamp& reference = ReferenceRamp();
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(reference.red[i], inForce.red[i]) << i;
    ASSERT_EQ(reference.blue[i], inForce.blue[i]) << i;
  }
}

TEST_F(GreetingLoopTest, MusicTableDrivesPulseSwingAwayAndScrollerStart) {
  const std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 1, 1, 64, 32};
  PlayModule(SyncModule(rows));
  LoadSolidPicture(1, 8, 8, 0x00FF0000);  // the rose
  const long first9 = FrameReading(rows, 9, 0);
  const long start10 = FrameReading(rows, 10, 0);
  ASSERT_EQ(first9, 11);
  constexpr uint32_t kMark = 0x00ABCDEF;
  std::vector<uint32_t> markSeen;
  onFrame_ = [&](long frame) {
    if (frame == first9 - 1) BackBuffer()[5] = kMark;  // left by the frame before position 9
    if (frame >= first9 && frame <= first9 + 1) markSeen.push_back(BackBuffer()[5]);
    if (frame == first9 - 1) {
      EXPECT_NE(GetPictureWidth(1), 0);
    }
    if (frame == first9) {
      EXPECT_EQ(GetPictureWidth(1), 0) << "the rose is released at row 0";
    }
  };
  platform_->ScriptKey(start10 + 5, kKeyEscape, true);
  EXPECT_FALSE(Run());
  ASSERT_EQ(static_cast<long>(frames_.size()), start10 + 5);

  for (long frame = 1; frame < first9; ++frame) {
    const GreetingState& s = At(frame).state;
    ASSERT_EQ(s.swingOn, 1) << frame;
    ASSERT_EQ(s.pulseOn, 0) << frame;
    ASSERT_EQ(s.roseFreed, 0) << frame;
  }
  // The first frame of position 9 is not cleared (the pulse starts after the test); the next is.
  ASSERT_EQ(markSeen.size(), 2u);
  EXPECT_EQ(markSeen[0], kMark);
  EXPECT_EQ(markSeen[1], 0u);

  struct RowCase {
    int row;
    int onBeat;
    int pulseSize;
    int pulseOn;
    int swingAwayOn;
  };
  const std::vector<RowCase> cases = {
      {0, 1, 700, 1, 0},  {1, 0, 688, 1, 0},  {3, 0, 664, 1, 0},  {4, 1, 700, 1, 0},
      {5, 0, 688, 1, 0},  {29, 0, 400, 1, 0}, {30, 1, 700, 1, 0}, {31, 0, 688, 1, 0},
      {58, 1, 700, 1, 0}, {59, 1, 700, 1, 0}, {61, 0, 688, 1, 0}, {62, 1, 700, 1, 0},
      {63, 1, 700, 0, 1},  // onBeat kept from row 62, so the size is set again; the pulse stops
  };
  for (const RowCase& c : cases) {
    const GreetingState& s = At(FrameReading(rows, 9, c.row)).state;
    EXPECT_EQ(s.swingOn, 0) << "row " << c.row;
    EXPECT_EQ(s.roseFreed, 1) << "row " << c.row;
    EXPECT_EQ(s.onBeat, c.onBeat) << "row " << c.row;
    EXPECT_EQ(s.pulseSize, c.pulseSize) << "row " << c.row;
    EXPECT_EQ(s.pulseOn, c.pulseOn) << "row " << c.row;
    EXPECT_EQ(s.swingAwayOn, c.swingAwayOn) << "row " << c.row;
    EXPECT_EQ(s.burstsOn, 0) << "row " << c.row;
  }

  // Position 10, row 0: scroller and bursts start, and that frame takes the last volume step.
  float volume = 0.0f;
  for (long frame = 1; frame <= start10; ++frame) volume += 0.07f;
  const GreetingState& started = At(start10).state;
  EXPECT_EQ(At(start10 - 1).state.scrollerOn, 0);
  EXPECT_EQ(started.burstsOn, 1);
  EXPECT_EQ(started.scrollerOn, 1);
  EXPECT_EQ(started.musicVolume, volume);
  EXPECT_EQ(At(start10).playerVolume, Nearest(volume) * 64 / 100);
  for (long frame = start10 + 1; frame <= start10 + 5; ++frame) {
    const GreetingState& s = At(frame).state;
    EXPECT_EQ(s.musicVolume, volume) << "the ramp stops with the bursts, frame " << frame;
    EXPECT_EQ(s.pulseOn, 0) << frame;
    EXPECT_EQ(s.swingOn, 0) << frame;
    EXPECT_EQ(s.scrollerOn, 1) << frame;
  }
}

TEST_F(GreetingLoopTest, KeysOAndPChangeTheSpeedOnReleaseWithinBounds) {
  // (frame, key, down): the key's state from that frame on.
  struct KeyEvent {
    long frame;
    int key;
    bool down;
  };
  const std::vector<KeyEvent> events = {
      {2, kKeyO, true},   {10, kKeyO, false},  // held 8 frames: one step, on release
      {12, kKeyO, true},  {13, kKeyO, false},  // 1.0
      {15, kKeyO, true},  {16, kKeyO, false},  // at 1.0: no change
      {20, kKeyP, true},  {21, kKeyP, false}, {23, kKeyP, true}, {24, kKeyP, false},
      {26, kKeyP, true},  {27, kKeyP, false}, {29, kKeyP, true}, {30, kKeyP, false},
      {32, kKeyP, true},  {33, kKeyP, false}, {35, kKeyP, true}, {36, kKeyP, false},  // 4.0
      {38, kKeyP, true},  {39, kKeyP, false},  // at 4.0: no change
      {41, kKeyO, true},  {41, kKeyP, true},  {42, kKeyO, false}, {42, kKeyP, false},  // O then P
      {44, kKeyEscape, true},
  };
  for (const KeyEvent& e : events) platform_->ScriptKey(e.frame, e.key, e.down);
  struct SpeedFrom {
    long frame;
    float speed;
  };
  const std::vector<SpeedFrom> speeds = {{1, 2.0f},  {10, 1.5f}, {13, 1.0f}, {21, 1.5f}, {24, 2.0f},
                                         {27, 2.5f}, {30, 3.0f}, {33, 3.5f}, {36, 4.0f}};
  EXPECT_FALSE(Run());
  ASSERT_EQ(frames_.size(), 44u);
  EXPECT_EQ(platform_->FramesShown(), 44);
  size_t next = 0;
  float expected = 2.0f;
  for (long frame = 1; frame <= 44; ++frame) {
    if (next < speeds.size() && speeds[next].frame == frame) expected = speeds[next++].speed;
    EXPECT_EQ(At(frame).state.scrollSpeed, expected) << "frame " << frame;
  }
}

// A module that reaches position 10 after the ramp is complete, and a text that starts the fade at
// once: the whole volume course and the fade-out's 509 frames.
TEST_F(GreetingLoopTest, RampReaches100In1429FramesAndTheFadeEndsTheSceneAt34) {
  const std::vector<int> rows = {256, 256, 256, 256, 256, 256, 1, 1, 1, 64, 256};
  PlayModule(SyncModule(rows));
  greetingState.scrollText = "ab&cdefghijklmnopqrstuvwxyz";
  const long start10 = FrameReading(rows, 10, 0);
  platform_->SetFrameLimit(start10 + 600);

  EXPECT_TRUE(Run());
  const long last = start10 + 508;
  ASSERT_EQ(static_cast<long>(frames_.size()), last);

  // Ramp: 0.07 a frame; the 1429th step is the first not below 100.
  EXPECT_LT(At(1428).state.musicVolume, 100.0f);
  EXPECT_NEAR(At(1429).state.musicVolume, 100.0296f, 5e-5f);
  float previous = 0.0f;
  for (long frame = 1; frame < start10; ++frame) {
    const float v = At(frame).state.musicVolume;
    ASSERT_EQ(v, frame <= 1429 ? previous + 0.07f : previous) << frame;
    ASSERT_EQ(At(frame).playerVolume, Nearest(v) * 64 / 100) << frame;
    previous = v;
  }
  EXPECT_EQ(At(1429).playerVolume, 64);
  EXPECT_EQ(At(start10 - 1).state.sceneState, 0);

  // Fade: the marker's frame already takes the first step, level 254.
  const GammaRamp& reference = ReferenceRamp();
  const GreetingState& marker = At(start10).state;
  EXPECT_EQ(marker.sceneState, 1);
  EXPECT_EQ(marker.fadeLevel, 254.5f);
  EXPECT_EQ(marker.scrollText, "ab_cdefghijklmnopqrstuvwxyz");
  ExpectCappedRamp(At(start10).ramp, reference, 254, start10);
  ExpectCappedRamp(At(start10 + 100).ramp, reference, Nearest(254.5f - 50.0f), start10 + 100);
  EXPECT_EQ(At(last - 1).state.fadeLevel, 1.0f);
  EXPECT_EQ(At(last - 1).state.sceneState, 1);
  ExpectCappedRamp(At(last - 1).ramp, reference, 1, last - 1);
  EXPECT_EQ(At(last).state.sceneState, 2);
  ExpectCappedRamp(At(last).ramp, reference, 1, last);

  // The volume falls by 0.13 in each of the 509 frames: 100.0296 down to 33.86, handed over as 34.
  EXPECT_NEAR(At(last).state.musicVolume, 33.86f, 5e-3f);
  EXPECT_EQ(Nearest(At(last).state.musicVolume), 34);
  EXPECT_EQ(At(last).playerVolume, 34 * 64 / 100);
  for (long frame = start10; frame <= last; ++frame) {
    ASSERT_EQ(At(frame).state.musicVolume, At(frame - 1).state.musicVolume - 0.13f) << frame;
  }
}

TEST_F(GreetingLoopTest, EscapeDuringTheFadeEndsTheSceneWithFalse) {
  const std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 1, 1, 64, 256};
  PlayModule(SyncModule(rows));
  greetingState.scrollText = "&abcdefghijklmnopqrstuvwxyz";
  const long start10 = FrameReading(rows, 10, 0);
  platform_->ScriptKey(start10 + 20, kKeyEscape, true);
  EXPECT_FALSE(Run());
  ASSERT_EQ(static_cast<long>(frames_.size()), start10 + 20);
  EXPECT_EQ(At(start10).state.sceneState, 1);
  EXPECT_EQ(greetingState.sceneState, 1);
  EXPECT_EQ(greetingState.fadeLevel, 255.0f - 0.5f * 21);
}

TEST_F(GreetingLoopTest, EscapeHeldInTheFadesLastFrameStillEndsWithTrue) {
  const std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 1, 1, 64, 256};
  PlayModule(SyncModule(rows));
  greetingState.scrollText = "&abcdefghijklmnopqrstuvwxyz";
  const long last = FrameReading(rows, 10, 0) + 508;
  platform_->ScriptKey(last, kKeyEscape, true);
  platform_->SetFrameLimit(last + 10);
  EXPECT_TRUE(Run());
  EXPECT_EQ(static_cast<long>(frames_.size()), last);
  EXPECT_EQ(greetingState.sceneState, 2);
}

TEST_F(GreetingLoopTest, SecondAmpersandRestartsTheFade) {
  const std::vector<int> rows = {1, 1, 1, 1, 1, 1, 1, 1, 1, 64, 256};
  PlayModule(SyncModule(rows));
  // The second "&" is at position 22, so it enters at slot 15 some frames after the first.
  greetingState.scrollText = "&abcdefghijklmnopqrstu&vwxyzabcdefghij";
  const long start10 = FrameReading(rows, 10, 0);
  platform_->SetFrameLimit(start10 + 2000);
  EXPECT_TRUE(Run());

  std::vector<long> restarts;
  for (long frame = 1; frame <= static_cast<long>(frames_.size()); ++frame) {
    if (At(frame).state.fadeLevel == 254.5f) restarts.push_back(frame);
  }
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_EQ(restarts[0], start10);
  EXPECT_GT(restarts[1], start10 + 1);
  EXPECT_EQ(At(restarts[1] - 1).state.fadeLevel, 255.0f - 0.5f * (restarts[1] - start10));
  EXPECT_EQ(static_cast<long>(frames_.size()), restarts[1] + 508);
  EXPECT_EQ(greetingState.scrollText.find('&'), std::string::npos);
}

}  // namespace
