// The greeting loop: scene set-up, music sync, volume ramp, speed keys, fade-out and the frame order.
#include "greeting/GreetingScene.h"

#include <cstdint>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/Presentation.h"

namespace {

constexpr int kMusicSlot = 0;
constexpr int kRosePicture = 1;
constexpr int kPulseQuad = 0;

// The player's order position and row as the loop compares them: the low byte, read as signed,
// so values from 128 up never match a table entry.
int AsSignedByte(int value) { return static_cast<int>(static_cast<int8_t>(value & 0xFF)); }

// The fields the scene assigns before its loop; the others keep their zero from program start.
void SetSceneStartFields() {
  GreetingState& s = Greeting().state;
  s.fadeLevel = 255.0f;
  s.musicVolume = 0.0f;
  s.burstsOn = 0;
  s.scrollerOn = 0;
  s.swingOn = 1;
  s.pulseSize = 0;
  s.swingAwayOn = 0;
  s.swingAngleA = 0.0f;
  s.swingAngleB = 0.0f;
  s.swingAwayStepA = 0.02f;
  s.swingAwayStepB = 0.049999997f;  // one unit in the last place below 0.05f
  s.wipeOffset = -480.0f;
  s.wipeVelocity = 6.8f;
  s.backgroundPicture = 260;
  s.burstSpin = 0.0f;
  s.burstTwist = 1.0f;
  s.scrollSpeed = 2.0f;
  s.scrollX = -64;
  s.scrollIndex = 0;
  s.scrollPhase = 0.0f;
  s.scrollPhaseStep = 0.2f;
  s.scrollPhaseDrift = 0.02f;
}

// Rows of order position 9 on which the pulse jumps back to full size.
bool IsBeatRow(int row) {
  switch (row) {
    case 0: case 4: case 30: case 32: case 36: case 46: case 48:
    case 52: case 56: case 58: case 59: case 60: case 62:
      return true;
    default:
      return false;
  }
}

// Order position 9: the pulse runs; its beat rows, and row 63 where the swing-away takes over.
void ApplyBeatTable(int row) {
  GreetingState& s = Greeting().state;
  s.swingOn = 0;
  s.pulseOn = 1;
  if (IsBeatRow(row)) {
    s.onBeat = 1;
  } else if (row == 63) {
    s.pulseOn = 0;
    s.swingAwayOn = 1;  // onBeat keeps the previous frame's value
  } else {
    s.onBeat = 0;
    if (s.pulseSize >= 12) s.pulseSize -= 12;
  }
  if (s.onBeat == 1) s.pulseSize = 700;
}

// The music drives the scene until position 10, row 0 starts the scroller and the bursts.
void ApplyMusicTable(int position, int row) {
  GreetingState& s = Greeting().state;
  if (position == 9 && row == 0 && s.roseFreed == 0) {
    FreePicture(kRosePicture);
    s.roseFreed = 1;
  }
  if (position == 10 && row == 0) {
    s.burstsOn = 1;
    s.scrollerOn = 1;
    FreeQuad(kPulseQuad);
  }
  if (position == 9) ApplyBeatTable(row);
  // The ramp reaches 100.0296 after 1429 steps of 0.07.
  if (s.musicVolume < 100.0f) {
    s.musicVolume += 0.07f;
    SetMusicVolume(kMusicSlot, Nearest(s.musicVolume));
  }
}

// O slows the scroller, P speeds it up, in half-pixel steps between 1.0 and 4.0. Both releases are
// taken every frame, so one made at a bound is used up.
void ApplySpeedKeys() {
  GreetingState& s = Greeting().state;
  if (WasKeyReleased(kKeyO) && s.scrollSpeed >= 1.5f) s.scrollSpeed -= 0.5f;
  if (WasKeyReleased(kKeyP) && s.scrollSpeed < 4.0f) s.scrollSpeed += 0.5f;
}

// One fade-out step: 508 half-level steps from 255 to 1, then one frame that ends the scene; the
// music falls by 0.13 in each of those frames.
void StepFadeOut() {
  GreetingState& s = Greeting().state;
  if (s.sceneState != 1) return;
  if (s.fadeLevel > 1.0f) {
    s.fadeLevel -= 0.5f;
    const int level = Nearest(s.fadeLevel);
    SetScreenGamma(level, level, level, 0);
  } else {
    s.sceneState = 2;
  }
  if (s.musicVolume > 1.0f) {
    s.musicVolume -= 0.13f;
    SetMusicVolume(kMusicSlot, Nearest(s.musicVolume));
  }
}

}  // namespace

bool RunGreetingScene() {
  StartBursts();
  SetSceneStartFields();
  SetScreenGamma(0, 0, 0, 1);  // the ramp in force becomes the reference every later fade caps against
  ClearFrame(0, 0, 0);

  GreetingState& s = Greeting().state;
  for (;;) {
    if (s.swingAwayOn != 0 || s.pulseOn != 0) ClearFrame(0, 0, 0);

    const int musicPosition = AsSignedByte(GetMusicPosition());
    const int musicRow = AsSignedByte(GetMusicRow());
    if (s.burstsOn == 0) ApplyMusicTable(musicPosition, musicRow);

    StepRoseSpiral();
    StepSwingAway();
    DrawBeatPulse();
    StepPictureWipe();
    StepWaveScroller();
    StepBursts();

    PollKeys();
    ApplySpeedKeys();
    StepFadeOut();
    PresentFrame();

    if (IsKeyDown(kKeyEscape) || s.sceneState == 2) break;
  }
  // Escape held in the very frame the fade ends still counts as the scene's end.
  return s.sceneState == 2;
}
