// The keyed copy's loops: one pixel at a time, four (SSE2 or WebAssembly SIMD) and eight (AVX2).
// Each picks with a select rather than a branch: glyph edges would mispredict.
#include "platform/draw/KeyedRows.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define GIFT_AVX2 __attribute__((target("avx2")))
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace {

// Where a row's keyed pixels come from: the pixels under it not yet written, else the target.
const uint32_t* RowUnder(const uint32_t* const* under, int row, const uint32_t* dst) {
  return under != nullptr && under[row] != nullptr ? under[row] : dst;
}

void KeyedTail(const uint32_t* src, const uint32_t* under, uint32_t* dst, int from, int count,
               uint32_t key) {
  for (int i = from; i < count; ++i) dst[i] = src[i] == key ? under[i] : src[i];
}

#if defined(__x86_64__)

void KeyedRow128(const uint32_t* src, const uint32_t* under, uint32_t* dst, int count,
                 uint32_t key) {
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    const __m128i keyed = _mm_cmpeq_epi32(s, keys);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, s)));
  }
  KeyedTail(src, under, dst, i, count, key);
}

GIFT_AVX2 void KeyedRows256(const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
                            int width, int rows, uint32_t key, const uint32_t* const* under) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  for (int row = 0; row < rows; ++row) {
    const uint32_t* u = RowUnder(under, row, dst);
    int i = 0;
    for (; i + 8 <= width; i += 8) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(u + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                          _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi32(s, keys)));
    }
    KeyedTail(src, u, dst, i, width, key);
    src += srcStride;
    dst += dstStride;
  }
}

#elif defined(__wasm_simd128__)

void KeyedRow128(const uint32_t* src, const uint32_t* under, uint32_t* dst, int count,
                 uint32_t key) {
  const v128_t keys = wasm_u32x4_splat(key);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const v128_t s = wasm_v128_load(src + i);
    const v128_t d = wasm_v128_load(under + i);
    wasm_v128_store(dst + i, wasm_v128_bitselect(d, s, wasm_i32x4_eq(s, keys)));
  }
  KeyedTail(src, under, dst, i, count, key);
}

#else

void KeyedRow128(const uint32_t* src, const uint32_t* under, uint32_t* dst, int count,
                 uint32_t key) {
  KeyedTail(src, under, dst, 0, count, key);
}

#endif

}  // namespace

void CopyKeyedRows(VectorLevel vectors, const uint32_t* src, int srcStride, uint32_t* dst,
                   int dstStride, int width, int rows, uint32_t key, const uint32_t* const* under) {
  vectors = std::min(vectors, ProcessorVectorLevel());
#if defined(__x86_64__)
  if (vectors >= VectorLevel::k256) {
    KeyedRows256(src, srcStride, dst, dstStride, width, rows, key, under);
    return;
  }
#endif
  for (int row = 0; row < rows; ++row) {
    const uint32_t* u = RowUnder(under, row, dst);
    if (vectors >= VectorLevel::k128) {
      KeyedRow128(src, u, dst, width, key);
    } else {
      KeyedTail(src, u, dst, 0, width, key);
    }
    src += srcStride;
    dst += dstStride;
  }
}
