// The star bursts: three rings of 18 stars growing from random centres, renewed in place.
#pragma once
#include <array>
#include <cstdint>

struct BurstRecord {
  float starSize;       // edge of every star of the burst, pixels (60.0 after a respawn)
  float starShrink;     // pixels taken off starSize per frame
  float baseAngle;      // base angle of the ring, radians
  float growth;         // pixels added to radius per frame, 2.0 or 3.0
  int16_t radius;       // current radius of the ring, pixels
  int16_t radiusLimit;  // radius at which the burst starts again, pixels (130..250)
  int16_t alpha;        // opacity of the stars, 0..255
  int16_t centreX;      // x of the ring's centre, pixels (0..640 in steps of 10)
  int16_t centreY;      // y of the ring's centre, pixels (0..480 in steps of 10)
  int16_t quad;         // quad showing the burst's star picture, 1..8
};

constexpr int kBurstCount = 3;
constexpr int kStarsPerBurst = 18;
constexpr int kBurstClockPeriod = 1500;  // frames between changes of ring shape and spin

// The run's bursts are GreetingRecords::bursts (GreetingRecords.h).
void RespawnBurst(BurstRecord& record);  // new random values, drawn in a fixed order
void UpdateBursts();                     // respawn at the limit, shrink, grow, fade, spin
void DrawBursts();                       // 18 unturned star quads per burst
