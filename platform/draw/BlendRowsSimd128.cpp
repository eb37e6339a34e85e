// The mixing loop of the web build: four pixels at a time with WebAssembly SIMD, each share of the
// blend table worked out as a widening multiply and a shift. Builds without either vector set
// get the same loop one pixel at a time (their processor level never asks for it).
#include "platform/draw/BlendRows.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

namespace {

// x * multiplier >> (8 + shift) for the eight 16-bit lanes of x, as 16-bit lanes. The shift by a
// count known only at run time is a multiply: y >> shift = (y * 2^(16 - shift)) >> 16 for y below
// 2^16, as y = x * multiplier >> 8 is. (This compiler turns a vector shift by a variable count into
// one shift per lane.)
inline v128_t Share(v128_t x, v128_t multiplier, v128_t scale) {
  const v128_t low = wasm_u32x4_shr(wasm_u32x4_extmul_low_u16x8(x, multiplier), 8);
  const v128_t high = wasm_u32x4_shr(wasm_u32x4_extmul_high_u16x8(x, multiplier), 8);
  return wasm_u16x8_narrow_i32x4(wasm_u32x4_shr(wasm_i32x4_mul(low, scale), 16),
                                 wasm_u32x4_shr(wasm_i32x4_mul(high, scale), 16));
}

}  // namespace

void MixRows128(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                int dstStride, int width, int rows, MixShares k) {
  const v128_t pm = wasm_u16x8_splat(k.picture.multiplier);
  const v128_t tm = wasm_u16x8_splat(k.target.multiplier);
  const v128_t ps = wasm_u32x4_splat(uint32_t{1} << (16 - k.picture.shift));
  const v128_t ts = wasm_u32x4_splat(uint32_t{1} << (16 - k.target.shift));
  const v128_t colour = wasm_u32x4_splat(0x00FFFFFFu);
  const v128_t zero = wasm_u32x4_splat(0);
  for (int row = 0; row < rows; ++row) {
    int i = 0;
    for (; i + 4 <= width; i += 4) {
      const v128_t s = wasm_v128_load(src + i);
      const v128_t d = wasm_v128_load(under + i);
      const v128_t lo = wasm_i16x8_add(Share(wasm_u16x8_extend_low_u8x16(s), pm, ps),
                                       Share(wasm_u16x8_extend_low_u8x16(d), tm, ts));
      const v128_t hi = wasm_i16x8_add(Share(wasm_u16x8_extend_high_u8x16(s), pm, ps),
                                       Share(wasm_u16x8_extend_high_u8x16(d), tm, ts));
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
