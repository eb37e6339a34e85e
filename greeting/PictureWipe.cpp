// The picture wipe: the greeting's backgrounds dropping in, sliding away over the next, at rest.
#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/Presentation.h"

namespace {

constexpr float kDropInSpeedChange = -0.04f;    // pixels per frame, per frame
constexpr float kSlideAwaySpeedChange = 0.06f;  // pixels per frame, per frame
constexpr float kSlideAwayEnd = 480.0f;         // the screen height, pixels
constexpr int kFirstReleasable = 261;           // the first background (260) stays loaded

enum WipeMode { kDropIn = 0, kSlideAway = 1, kAtRest = 2 };

// The first background falls in from above, slowing down until it rests at the origin.
void UpdateDropIn() {
  GreetingState& s = Greeting().state;
  if (s.wipeOffset < 0.0f) {
    s.wipeOffset += s.wipeVelocity;
    s.wipeVelocity += kDropInSpeedChange;
  } else {
    s.wipeOffset = 0.0f;
    s.wipeMode = kAtRest;
    s.wipeVelocity = 0.0f;
  }
}

// The current background slides down ever faster; once below the screen the next one is current.
void UpdateSlideAway() {
  GreetingState& s = Greeting().state;
  if (s.wipeOffset < kSlideAwayEnd) {
    s.wipeOffset += s.wipeVelocity;
    s.wipeVelocity += kSlideAwaySpeedChange;
  } else {
    s.wipeOffset = 0.0f;
    s.wipeVelocity = 0.0f;
    s.wipeMode = kAtRest;
    s.backgroundPicture += 1;
    if (s.backgroundPicture > kFirstReleasable) FreePicture(s.backgroundPicture - 1);
  }
}

}  // namespace

void StepPictureWipe() {
  GreetingState& s = Greeting().state;
  if (s.wipeOn != 1) return;

  // The wipe covers the previous frame: the next picture lies beneath a slide-away, black otherwise.
  if (s.wipeMode == kSlideAway) {
    DrawPicture(s.backgroundPicture + 1, 0, 0);
  } else {
    ClearFrame(0, 0, 0);
  }
  DrawPicture(s.backgroundPicture, 0, Nearest(s.wipeOffset));

  // Drawn before the update, so each frame shows where the previous one left the picture; a drop-in
  // that comes to rest here does nothing more this frame.
  if (s.wipeMode == kDropIn) UpdateDropIn();
  if (s.wipeMode == kSlideAway) UpdateSlideAway();
}
