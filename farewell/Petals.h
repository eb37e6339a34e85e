// The falling petals of the farewell scene: 23 records renewed in place, drawn as turned quads.
#pragma once
#include <array>
#include <cstdint>

struct PetalRecord {
  int16_t quad;           // quad showing the petal's picture, 0..2
  int16_t baseX;          // x about which the petal sways, pixels (-24..616)
  float topY;             // y of the top edge of the petal's box, pixels
  int16_t swayAmplitude;  // largest sideways offset from baseX, pixels (40..50)
  float fallSpeed;        // fall per frame, pixels (1.0 .. about 2.11)
  float swayPhase;        // phase of the sway and of the rocking, radians
  int16_t alpha;          // opacity 0..255 (32..128 after a spawn)
  int16_t petalSize;      // edge of the square petal box, pixels (28..32)
};

constexpr int kPetalCount = 23;

// The run's petals are FarewellRecords::petals (FarewellRecords.h).

void SpawnPetal(PetalRecord& record);  // new random values, drawn in a fixed order
void StartPetals();                    // farewell set-up: spawns every petal, first to last
void DrawPetals();                     // each frame, before UpdatePetals
void UpdatePetals();                   // each frame: respawn below the screen, fall, sway
