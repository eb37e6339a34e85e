// The frame pace of a run: the rate asked for, the display's own, and the cap that holds frames.
#pragma once
#include <cstdint>

struct FramePace {
  uint64_t period = 0;     // counter ticks a frame must last at least; 0: no cap
  uint64_t lastWait = 0;   // counter value at the end of the last wait
  int requestedHz = 0;     // the SetRefreshRate value
  int reportedHz = 0;      // the display's own rate when the screen was opened; 0: unknown
  bool screenOpen = false;
};
