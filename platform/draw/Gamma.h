// The gamma ramp: three tables of 256 unsigned 16-bit entries, as a display takes them.
#pragma once
#include <cstdint>

struct GammaRamp {
  uint16_t red[256];    // entry i: output level for input i, 0..65535
  uint16_t green[256];
  uint16_t blue[256];
};

// Entry i = i * 257: the ramp in force before any fade.
GammaRamp IdentityRamp();
