// Nearest-texel quad spans four pixels at a time with 128-bit vectors (SSE2, or WebAssembly SIMD in
// the web build): the texels fetched one by one, the blend, the key and the store four at a time.
#include "platform/draw/QuadRaster.h"
#include "platform/draw/QuadSpans.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#if defined(__SSE2__) || defined(__wasm_simd128__)

namespace {

#if defined(__SSE2__)
using Vector = __m128i;
inline Vector Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, Vector v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline Vector Make(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return _mm_setr_epi32(int(a), int(b), int(c), int(d));
}
inline Vector Splat32(uint32_t x) { return _mm_set1_epi32(int(x)); }
inline Vector Splat16(uint32_t x) { return _mm_set1_epi16(short(x)); }
inline Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
inline Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
inline Vector Add16(Vector a, Vector b) { return _mm_add_epi16(a, b); }
inline Vector Mul16(Vector a, Vector b) { return _mm_mullo_epi16(a, b); }
inline Vector Right16(Vector a) { return _mm_srli_epi16(a, 8); }
inline Vector Right32(Vector a) { return _mm_srli_epi32(a, 8); }
inline Vector Left32(Vector a) { return _mm_slli_epi32(a, 8); }
// Where the texel is the key the target stays.
inline Vector Keep(Vector drawn, Vector d, Vector t, Vector key) {
  const Vector keyed = _mm_cmpeq_epi32(t, key);
  return _mm_or_si128(_mm_and_si128(keyed, d), _mm_andnot_si128(keyed, drawn));
}
#else
using Vector = v128_t;
inline Vector Load(const uint32_t* p) { return wasm_v128_load(p); }
inline void Store(uint32_t* p, Vector v) { wasm_v128_store(p, v); }
inline Vector Make(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return wasm_u32x4_make(a, b, c, d);
}
inline Vector Splat32(uint32_t x) { return wasm_u32x4_splat(x); }
inline Vector Splat16(uint32_t x) { return wasm_u16x8_splat(uint16_t(x)); }
inline Vector And(Vector a, Vector b) { return wasm_v128_and(a, b); }
inline Vector Or(Vector a, Vector b) { return wasm_v128_or(a, b); }
inline Vector Add16(Vector a, Vector b) { return wasm_i16x8_add(a, b); }
inline Vector Mul16(Vector a, Vector b) { return wasm_i16x8_mul(a, b); }
inline Vector Right16(Vector a) { return wasm_u16x8_shr(a, 8); }
inline Vector Right32(Vector a) { return wasm_u32x4_shr(a, 8); }
inline Vector Left32(Vector a) { return wasm_i32x4_shl(a, 8); }
inline Vector Keep(Vector drawn, Vector d, Vector t, Vector key) {
  return wasm_v128_bitselect(d, drawn, wasm_i32x4_eq(t, key));
}
#endif

// BlendPixel on four pixels; each channel's sum fits a 16-bit lane, as in the packed form.
inline Vector Blend4(Vector src, Vector dst, Vector a, Vector na) {
  const Vector redBlue = Splat32(0x00FF00FF);
  const Vector low = Splat32(0xFF);
  const Vector half = Splat16(0x80);
  Vector rb = Add16(Mul16(And(src, redBlue), a), Mul16(And(dst, redBlue), na));
  rb = Add16(rb, half);
  rb = Right16(Add16(rb, Right16(rb)));
  // Green alone in the low lane of each pixel; the upper lane comes out 0.
  Vector g = Add16(Mul16(And(Right32(src), low), a), Mul16(And(Right32(dst), low), na));
  g = Add16(g, half);
  g = Right16(Add16(g, Right16(g)));
  return Or(rb, Left32(g));
}

template <bool kOpaque>
void Span(const TexelSource& s, const SpanSteps& steps, int64_t pu, int64_t pv, uint32_t* dst,
          const uint32_t* under, int count, uint32_t alpha) {
  const int64_t maxU = s.width - 1;
  const int64_t maxV = s.height - 1;
  const int64_t width = s.width;
  const uint32_t* pixels = s.pixels;
  const int64_t du = steps.du, dv = steps.dv;
  const Vector key = Splat32(s.key);
  const Vector a = Splat16(alpha), na = Splat16(255 - alpha);
  auto texel = [&]() {
    const int64_t tu = std::clamp<int64_t>(pu >> 32, 0, maxU);
    const int64_t tv = std::clamp<int64_t>(pv >> 32, 0, maxV);
    pu += du;
    pv += dv;
    return pixels[tv * width + tu];
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint32_t t0 = texel(), t1 = texel(), t2 = texel(), t3 = texel();
    const Vector t = Make(t0, t1, t2, t3);
    const Vector d = Load(under + i);
    Store(dst + i, Keep(kOpaque ? t : Blend4(t, d, a, na), d, t, key));
  }
  for (; i < count; ++i) {
    const uint32_t t = texel();
    dst[i] = t == s.key ? under[i] : kOpaque ? t : BlendPixel(t, under[i], alpha);
  }
}

}  // namespace

// One pixel of a stamp's run.
inline void LayPixel(uint32_t t, uint32_t& d, uint32_t alpha) {
  if (t != kLeftOut) d = alpha >= 255 ? t : BlendPixel(t, d, alpha);
}

void LayRun128(const uint32_t* src, uint32_t* dst, int count, uint32_t alpha) {
  if (count < 4) {
    for (int i = 0; i < count; ++i) LayPixel(src[i], dst[i], alpha);
    return;
  }
  const Vector a = Splat16(alpha), na = Splat16(255 - alpha), out = Splat32(kLeftOut);
  const auto four = [&](int i) {
    const Vector t = Load(src + i), d = Load(dst + i);
    return Keep(alpha >= 255 ? t : Blend4(t, d, a, na), d, t, out);
  };
  // The last four are laid first, from the pixels as they are, and stored last: where they
  // overlap the fours before them they store the very values those stored. A star's runs are
  // short, and a tail taken pixel by pixel cost more than the fours.
  const int lastAt = count - 4;
  const Vector last = four(lastAt);
  for (int i = 0; i < lastAt; i += 4) Store(dst + i, four(i));
  Store(dst + lastAt, last);
}

void NearestSpans128(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans, int n,
                     uint32_t alpha) {
  for (int k = 0; k < n; ++k) {
    const SpanStart& span = spans[k];
    const uint32_t* under = span.under ? span.under : span.dst;
    if (alpha >= 255) {
      Span<true>(s, steps, span.u, span.v, span.dst, under, span.count, 255);
    } else {
      Span<false>(s, steps, span.u, span.v, span.dst, under, span.count, alpha);
    }
  }
}

#else

void LayRun128(const uint32_t* src, uint32_t* dst, int count, uint32_t alpha) {
  for (int i = 0; i < count; ++i) {
    if (src[i] != kLeftOut) dst[i] = alpha >= 255 ? src[i] : BlendPixel(src[i], dst[i], alpha);
  }
}

void NearestSpans128(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans, int n,
                     uint32_t alpha) {
  NearestSpansPlain(s, steps, spans, n, alpha);
}

#endif
