// The widest vector instructions the drawing loops use: chosen once from what the processor runs,
// and held lower by tests and benchmarks that compare or time the narrower loops.
#pragma once

enum class VectorLevel {
  kPlain = 0,  // one pixel at a time
  k128 = 1,    // SSE2 (every x86-64 processor), or WebAssembly SIMD in the web build
  k256 = 2,    // AVX2
  k512 = 3,    // AVX-512 with byte permutes (F, BW and VBMI)
};

// The widest level this processor runs.
VectorLevel ProcessorVectorLevel();
// The level the drawing loops use now: the processor's, or the one held when that is lower.
VectorLevel DrawingVectorLevel();
// Holds the drawing loops at most at `most` (kPlain .. k512); k512 lets them use all they can.
void HoldVectorLevel(VectorLevel most);
