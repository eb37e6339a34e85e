// 256-entry byte tables looked up sixty-four bytes at a time with AVX-512 VBMI permutes, where the
// processor has them (VectorLevel::k512, chosen at run time; every caller keeps other loops).
#pragma once
#if defined(__x86_64__)
#include <immintrin.h>

#define GIFT_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// One 256-entry byte table (as four registers) looked up for the bytes whose bit is set in lanes;
// the others come out 0. The low and the high half of the table are each a 128-byte two-register
// permute, picked by the index's top bit.
GIFT_VBMI inline __m512i LookUp(const __m512i table[4], __m512i index, __mmask64 lanes) {
  const __mmask64 high = _mm512_movepi8_mask(index);
  return _mm512_or_si512(
      _mm512_maskz_permutex2var_epi8(lanes & ~high, table[0], index, table[1]),
      _mm512_maskz_permutex2var_epi8(lanes & high, table[2], index, table[3]));
}
#endif
