// Gamma ramp helpers.
#include "platform/draw/Gamma.h"

GammaRamp IdentityRamp() {
  GammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint16_t>(i * 257);
    ramp.red[i] = v;
    ramp.green[i] = v;
    ramp.blue[i] = v;
  }
  return ramp;
}
