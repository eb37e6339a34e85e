// The beat pulse: the centre picture on quad 0, sized by the beat, fading as it shrinks, shaking.
#include <algorithm>
#include <cmath>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/Presentation.h"

constexpr int kPulseQuad = 0;
constexpr float kPulseAngleStep = 0.02f;  // radians per drawn frame on swingAngleA
constexpr int kShakeLowest = 265;         // turn angle units: 265 + 0..10 shakes about upright 270
constexpr int kShake = 10;
constexpr int kCentreX = 320;             // pixels: the pulse stays centred on the screen
constexpr int kCentreY = 240;

void DrawBeatPulse() {
  GreetingState& s = Greeting().state;
  if (s.swingOn != 0 || s.pulseOn != 1) return;
  BeginQuads();
  s.swingAngleA = s.swingAngleA + kPulseAngleStep;
  // size / 1.5 never lands on a half (4 size = 6k + 3 has no integer solution), so float or double
  // division give the same; double is used. 376 gives 251, 4 gives 3; opacity is full from 382 up.
  const int opacity = std::clamp(Nearest(s.pulseSize / 1.5), 0, 255);
  SizeQuad(kPulseQuad, s.pulseSize, s.pulseSize);
  const int angle = kShakeLowest + RandomUpTo(kShake);
  TurnQuad(kPulseQuad, angle, 0);
  // Floor of half the size, also for a size below 0 (which the loop never sets).
  const int half = static_cast<int>(std::floor(s.pulseSize / 2.0));
  DrawQuad(kPulseQuad, kCentreX - half, kCentreY - half, opacity);
  EndQuads();
}
