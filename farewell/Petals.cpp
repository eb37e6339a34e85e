// The falling petals: spawn, fall and sway, and their drawing as turned, half-transparent quads.
#include "farewell/Petals.h"

#include <cmath>

#include "farewell/FarewellRecords.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"
#include "platform/Presentation.h"

void SpawnPetal(PetalRecord& record) {
  // The random numbers are drawn in this order; a seeded run repeats them exactly.
  record.quad = static_cast<int16_t>(RandomUpTo(2));
  record.baseX = static_cast<int16_t>(RandomUpTo(640) - 24);
  record.topY = static_cast<float>(RandomUpTo(100)) - 140.0f;
  record.swayAmplitude = static_cast<int16_t>(RandomUpTo(10) + 40);
  record.fallSpeed = static_cast<float>(RandomUpTo(100) / 90.0 + 1.0);
  record.swayPhase = 0.0f;
  record.alpha = static_cast<int16_t>(RandomUpTo(96) + 32);
  // Faster petals are larger: 28 pixels at speed 1.0, 32 at the top speeds.
  record.petalSize = static_cast<int16_t>(Nearest(record.fallSpeed * 4.0f + 24.0f));
}

void StartPetals() {
  for (PetalRecord& record : Farewell().petals) SpawnPetal(record);
}

void UpdatePetals() {
  for (PetalRecord& record : Farewell().petals) {
    if (record.topY > 480.0f) SpawnPetal(record);
    record.topY = record.topY + record.fallSpeed;
    record.swayPhase = record.swayPhase + 0.04f;
  }
}

void DrawPetals() {
  BeginQuads();
  for (const PetalRecord& record : Farewell().petals) {
    const double phase = record.swayPhase;
    const double speed = record.fallSpeed;
    const int x = Nearest(PortableSin(phase) * record.swayAmplitude + record.baseX);
    SizeQuad(record.quad, record.petalSize, record.petalSize);
    // Rocks about 250, twenty units anticlockwise from upright, by up to 15 units per pixel of speed.
    const int angle = Nearest(speed * 15.0 * PortableCos(phase + speed) + 250.0);
    TurnQuad(record.quad, angle, 0);
    DrawQuad(record.quad, x, Nearest(record.topY), record.alpha);
  }
  EndQuads();
}
