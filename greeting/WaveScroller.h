// The wave scroller's own working value, kept between frames, and its reset for tests.
#pragma once
#include <cstdint>

// y of the glyph drawn in the next slot, pixels: slot k is drawn at the height worked out from the
// phase of slot k - 1, and slot 0 at that of the previous call's slot 15 (0 before the first call).
extern int32_t nextGlyphY;

// Back to the program-start value (tests; the show never calls it).
void ResetWaveScroller();
