// The mixing loop of the web build: four pixels at a time with WebAssembly SIMD, each share of the
// blend table worked out as a 32-bit multiply and a fixed shift (a shift by a count known only at
// run time is split lane by lane by this compiler). Builds without either vector set
// get the same loop one pixel at a time (their processor level never asks for it).
#include "platform/draw/BlendRows.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

namespace {

// One channel value in each 32-bit lane times the column's scale, >> 24: the table's entry.
inline v128_t Share(v128_t x, v128_t scale) { return wasm_u32x4_shr(wasm_i32x4_mul(x, scale), 24); }

// The picture's and the target's shares of four channel values (bytes 4k..4k+3 of s and d, in
// 32-bit lanes), added.
inline v128_t Sum(v128_t s, v128_t d, v128_t ps, v128_t ts) {
  return wasm_i32x4_add(Share(s, ps), Share(d, ts));
}

}  // namespace

void MixRows128(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                int dstStride, int width, int rows, MixShares k) {
  const v128_t ps = wasm_u32x4_splat(k.pictureScale);
  const v128_t ts = wasm_u32x4_splat(k.targetScale);
  const v128_t colour = wasm_u32x4_splat(0x00FFFFFFu);
  const v128_t zero = wasm_u32x4_splat(0);
  for (int row = 0; row < rows; ++row) {
    int i = 0;
    for (; i + 4 <= width; i += 4) {
      const v128_t s = wasm_v128_load(src + i);
      const v128_t d = wasm_v128_load(under + i);
      const v128_t sLow = wasm_u16x8_extend_low_u8x16(s), sHigh = wasm_u16x8_extend_high_u8x16(s);
      const v128_t dLow = wasm_u16x8_extend_low_u8x16(d), dHigh = wasm_u16x8_extend_high_u8x16(d);
      const v128_t lo = wasm_u16x8_narrow_i32x4(
          Sum(wasm_u32x4_extend_low_u16x8(sLow), wasm_u32x4_extend_low_u16x8(dLow), ps, ts),
          Sum(wasm_u32x4_extend_high_u16x8(sLow), wasm_u32x4_extend_high_u16x8(dLow), ps, ts));
      const v128_t hi = wasm_u16x8_narrow_i32x4(
          Sum(wasm_u32x4_extend_low_u16x8(sHigh), wasm_u32x4_extend_low_u16x8(dHigh), ps, ts),
          Sum(wasm_u32x4_extend_high_u16x8(sHigh), wasm_u32x4_extend_high_u16x8(dHigh), ps, ts));
      // The narrowing caps each sum at 255; the top byte of every pixel comes out 0.
      const v128_t mixed = wasm_v128_and(wasm_u8x16_narrow_i16x8(lo, hi), colour);
      wasm_v128_store(dst + i, wasm_v128_bitselect(d, mixed, wasm_i32x4_eq(s, zero)));
    }
    for (; i < width; ++i) {
      dst[i] = src[i] != 0 ? MixPixel(src[i], under[i], k) : under[i];
    }
    src += srcStride;
    under += dstStride;
    dst += dstStride;
  }
}

#elif !defined(__x86_64__)

void MixRows128(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                int dstStride, int width, int rows, MixShares k) {
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < width; ++i) {
      dst[i] = src[i] != 0 ? MixPixel(src[i], under[i], k) : under[i];
    }
    src += srcStride;
    under += dstStride;
    dst += dstStride;
  }
}

#endif
