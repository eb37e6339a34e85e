// The mixing loops of x86-64: four pixels with SSE2, eight with AVX2; each channel's share of the
// blend table worked out as a multiply-high and a shift.
#include "platform/draw/BlendRows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define GIFT_AVX2 __attribute__((target("avx2")))

namespace {

// The shares' multipliers and shift counts as vector operands.
struct Shares128 {
  __m128i pictureMultiplier, pictureShift, targetMultiplier, targetShift;
};

Shares128 Operands128(MixShares k) {
  return Shares128{_mm_set1_epi16(static_cast<short>(k.picture.multiplier)),
                   _mm_cvtsi32_si128(k.picture.shift),
                   _mm_set1_epi16(static_cast<short>(k.target.multiplier)),
                   _mm_cvtsi32_si128(k.target.shift)};
}

// Bytes spread to 16-bit lanes as x << 8: the zero byte goes below each one.
inline __m128i Mix4(__m128i s, __m128i d, const Shares128& k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = _mm_add_epi16(
      _mm_srl_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, s), k.pictureMultiplier), k.pictureShift),
      _mm_srl_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, d), k.targetMultiplier), k.targetShift));
  const __m128i hi = _mm_add_epi16(
      _mm_srl_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, s), k.pictureMultiplier), k.pictureShift),
      _mm_srl_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, d), k.targetMultiplier), k.targetShift));
  // The pack caps each sum at 255; the top byte of every pixel comes out 0.
  const __m128i mixed = _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
  const __m128i black = _mm_cmpeq_epi32(s, zero);
  return _mm_or_si128(_mm_and_si128(black, d), _mm_andnot_si128(black, mixed));
}

struct Shares256 {
  __m256i pictureMultiplier, targetMultiplier;
  __m128i pictureShift, targetShift;
};

GIFT_AVX2 inline __m256i Mix8(__m256i s, __m256i d, const Shares256& k) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i lo = _mm256_add_epi16(
      _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), k.pictureMultiplier),
                       k.pictureShift),
      _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), k.targetMultiplier),
                       k.targetShift));
  const __m256i hi = _mm256_add_epi16(
      _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), k.pictureMultiplier),
                       k.pictureShift),
      _mm256_srl_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), k.targetMultiplier),
                       k.targetShift));
  const __m256i mixed =
      _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
  return _mm256_blendv_epi8(mixed, d, _mm256_cmpeq_epi32(s, zero));
}

void MixTail(const uint32_t* src, const uint32_t* under, uint32_t* dst, int from, int width,
             MixShares k) {
  for (int i = from; i < width; ++i) dst[i] = src[i] != 0 ? MixPixel(src[i], under[i], k) : under[i];
}

}  // namespace

void MixRows128(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                int dstStride, int width, int rows, MixShares shares) {
  const Shares128 k = Operands128(shares);
  for (int row = 0; row < rows; ++row) {
    int i = 0;
    for (; i + 4 <= width; i += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Mix4(s, d, k));
    }
    MixTail(src, under, dst, i, width, shares);
    src += srcStride;
    under += dstStride;
    dst += dstStride;
  }
}

GIFT_AVX2 void MixRows256(const uint32_t* src, int srcStride, const uint32_t* under,
                          uint32_t* dst, int dstStride, int width, int rows, MixShares shares) {
  const Shares256 k{_mm256_set1_epi16(static_cast<short>(shares.picture.multiplier)),
                    _mm256_set1_epi16(static_cast<short>(shares.target.multiplier)),
                    _mm_cvtsi32_si128(shares.picture.shift), _mm_cvtsi32_si128(shares.target.shift)};
  for (int row = 0; row < rows; ++row) {
    int i = 0;
    for (; i + 8 <= width; i += 8) {
      const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Mix8(s, d, k));
    }
    MixTail(src, under, dst, i, width, shares);
    src += srcStride;
    under += dstStride;
    dst += dstStride;
  }
}

#endif
