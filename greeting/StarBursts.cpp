// The star bursts: respawn, growth and fading of the three rings, and their 54 star quads a frame.
#include "greeting/StarBursts.h"

#include <cmath>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"
#include "platform/Presentation.h"

// The float next above 225.0 (225.0000153), not 225 itself: with it a star shrinks from 60 pixels
// to between 3.3 and 4.2 over a burst's life whatever its growth and limit.
constexpr float kShrinkScale = 225.0000153f;
constexpr float kFreshStarSize = 60.0f;  // pixels
constexpr int16_t kFreshAlpha = 255;

void RespawnBurst(BurstRecord& record) {
  // The random numbers are drawn in this order; a seeded run repeats them exactly.
  record.growth = 2.0f + static_cast<float>(RandomUpTo(1));
  record.radius = 1;
  record.starSize = kFreshStarSize;
  record.alpha = kFreshAlpha;
  record.centreX = static_cast<int16_t>(10 * RandomUpTo(64));
  record.centreY = static_cast<int16_t>(10 * RandomUpTo(48));
  record.quad = static_cast<int16_t>(1 + RandomUpTo(7));
  record.radiusLimit = static_cast<int16_t>(130 + RandomUpTo(120));
  // Left to right, each step rounded to float.
  record.starShrink = record.growth * kShrinkScale / static_cast<float>(record.radiusLimit) / 4.0f;
  record.baseAngle = 0.0f;
}

void StartBursts() {
  for (BurstRecord& record : Greeting().bursts) RespawnBurst(record);
}

void UpdateBursts() {
  const float spin = Greeting().state.burstSpin;
  for (BurstRecord& record : Greeting().bursts) {
    // A burst that reached its limit was drawn there once last frame; it starts again now.
    if (record.radius >= record.radiusLimit) RespawnBurst(record);
    record.starSize = record.starSize - record.starShrink;
    // The sum is exact in float; growth 3.0 makes every alpha step a tie, which goes to even.
    const float grown = static_cast<float>(record.radius) + record.growth;
    record.radius = static_cast<int16_t>(Nearest(grown));
    record.alpha = static_cast<int16_t>(
        Nearest(static_cast<float>(record.alpha) - record.growth / 2.0f));
    record.baseAngle = record.baseAngle + spin;
  }
}

void DrawBursts() {
  const float twist = Greeting().state.burstTwist;
  BeginQuads();
  for (const BurstRecord& record : Greeting().bursts) {
    const int edge = Nearest(record.starSize);
    float a = record.baseAngle;  // radians, horizontal running angle
    float b = record.baseAngle;  // radians, vertical running angle
    for (int star = 0; star < kStarsPerBurst; ++star) {
      a = a + 1.0f;
      b = b + twist;
      // cos and sin are taken in double of the float angles, the point worked out in double and
      // then stored as a 32-bit float before rounding to the pixel.
      const double cosA = PortableCos(static_cast<double>(a));
      const double sinB = PortableSin(static_cast<double>(b));
      const float x = static_cast<float>(record.centreX + record.radius * cosA);
      const float y = static_cast<float>(record.centreY + record.radius * sinB);
      // Several bursts may share a quad, so each star is sized just before it is drawn.
      SizeQuad(record.quad, edge, edge);
      DrawQuad(record.quad, Nearest(x), Nearest(y), record.alpha);
    }
  }
  EndQuads();
}

void StepBursts() {
  GreetingState& s = Greeting().state;
  if (s.burstsOn == 0) return;
  UpdateBursts();
  DrawBursts();
  s.burstClock = s.burstClock + 1;
  if (s.burstClock == kBurstClockPeriod) {
    // The new shape and spin first act in the next frame.
    s.burstClock = 0;
    s.burstTwist = 1.0f + static_cast<float>(RandomUpTo(1));
    s.burstSpin = 0.1f * static_cast<float>(RandomUpTo(1));
  }
}
