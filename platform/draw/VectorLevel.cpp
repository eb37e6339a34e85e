// The vector level of the drawing loops: the processor's own, read once, or a lower one held.
#include "platform/draw/VectorLevel.h"

#include <algorithm>

namespace {

VectorLevel Detect() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi")) {
    return VectorLevel::k512;
  }
  if (__builtin_cpu_supports("avx2")) return VectorLevel::k256;
  return VectorLevel::k128;
#elif defined(__wasm_simd128__)
  return VectorLevel::k128;
#else
  return VectorLevel::kPlain;
#endif
}

VectorLevel& Held() {
  static VectorLevel held = VectorLevel::k512;
  return held;
}

}  // namespace

VectorLevel ProcessorVectorLevel() {
  static const VectorLevel level = Detect();
  return level;
}

VectorLevel DrawingVectorLevel() { return std::min(ProcessorVectorLevel(), Held()); }

void HoldVectorLevel(VectorLevel most) { Held() = most; }
