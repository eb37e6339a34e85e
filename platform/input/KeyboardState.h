// The keyboard of a run: the last snapshot by PC scan code and the releases WasKeyReleased waits for.
#pragma once
#include <cstdint>

struct KeyboardState {
  uint8_t snapshot[256] = {};  // key states of the last good snapshot, non-zero = down
  bool seenDown[256] = {};     // WasKeyReleased saw the key down and waits for its release
};
