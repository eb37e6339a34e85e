// FarewellState: the farewell scene's roll, fades and volume.
#pragma once
#include <cstdint>

struct FarewellState {
  int32_t sceneState;  // counts down, unlike the greeting's: 1 while the scene runs, 0 once the
                       // fade-out brought the volume below 10 (the loop ends)
  int32_t fadingIn;    // flag: the fade-in runs; cleared for good when the fade-out begins
  float rollOffset;    // how far the credits have rolled up, pixels (100.0 .. 3500.0398)
  float gammaRed;      // gamma level of the red channel, 0..255
  float gammaGreen;    // gamma level of the green channel
  float gammaBlue;     // gamma level of the blue channel
  float musicVolume;   // farewell module volume, 0..100 scale of SetMusicVolume
};

// The run's one farewell record is FarewellRecords::state (FarewellRecords.h).
