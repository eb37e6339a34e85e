// The software gamma ramp: recording the reference, capping the ramp, and the copy that applies it.
#include <algorithm>
#include <cstring>

#include "platform/draw/CanvasState.h"
#include "platform/Presentation.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif
#include "platform/draw/VectorLevel.h"
#if defined(__x86_64__)
#include "platform/draw/BytePermute.h"
#endif

namespace {

// Mode 0 on one channel: entries whose reference lies above level * 256 are lowered to it.
void CapChannel(uint16_t* entries, const uint16_t* reference, int level) {
  const int capped = level * 256;
  for (int i = 0; i < 256; ++i) {
    if (capped < static_cast<int>(reference[i])) entries[i] = static_cast<uint16_t>(capped);
  }
}

// The 8-bit output of one channel for each input level.
void ChannelTable(const uint16_t* entries, uint8_t* table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(entries[i] >> 8);
}

// True when the table maps every level i to min(i, table[255]): the shape every fade from an
// identity reference produces. Such a ramp is applied as a per-byte minimum.
bool IsCappedIdentity(const uint8_t* table) {
  const int cap = table[255];
  for (int i = 0; i < 256; ++i) {
    if (table[i] != std::min(i, cap)) return false;
  }
  return true;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) size_t CopyCapped256(const uint32_t* __restrict src,
                                                     uint32_t* __restrict dst, size_t count,
                                                     uint32_t caps) {
  const __m256i capVector = _mm256_set1_epi32(static_cast<int>(caps));
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_min_epu8(pixels, capVector));
  }
  return i;
}
#endif

void CopyCapped(const uint32_t* __restrict src, uint32_t* __restrict dst, size_t count,
                uint32_t caps) {
  size_t i = 0;
#if defined(__x86_64__)
  if (DrawingVectorLevel() >= VectorLevel::k256) i = CopyCapped256(src, dst, count, caps);
#endif
  if (DrawingVectorLevel() >= VectorLevel::k128) {
#if defined(__SSE2__)
    const __m128i capVector = _mm_set1_epi32(static_cast<int>(caps));
    for (; i + 4 <= count; i += 4) {
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_min_epu8(pixels, capVector));
    }
#elif defined(__wasm_simd128__)
    const v128_t capVector = wasm_u32x4_splat(caps);
    for (; i + 4 <= count; i += 4) {
      wasm_v128_store(dst + i, wasm_u8x16_min(wasm_v128_load(src + i), capVector));
    }
#endif
  }
  for (; i < count; ++i) {
    const uint32_t p = src[i];
    dst[i] = std::min(p & 0xFF0000u, caps & 0xFF0000u) | std::min(p & 0xFF00u, caps & 0xFF00u) |
             std::min(p & 0xFFu, caps & 0xFFu);
  }
}

void CopyThroughTables(const uint32_t* __restrict src, uint32_t* __restrict dst, size_t count,
                       const uint8_t* red, const uint8_t* green, const uint8_t* blue) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = src[i];
    dst[i] = uint32_t{red[(p >> 16) & 255]} << 16 | uint32_t{green[(p >> 8) & 255]} << 8 |
             blue[p & 255];
  }
}

#if defined(__x86_64__)

// Sixteen pixels at a time through byte permutes: each channel's table is looked up for its own
// bytes only, and the unused top byte comes out 0.
GIFT_VBMI void CopyThroughPermutes(const uint32_t* __restrict src, uint32_t* __restrict dst,
                                   size_t count, const uint8_t* red, const uint8_t* green,
                                   const uint8_t* blue) {
  __m512i r[4], g[4], b[4];
  for (int k = 0; k < 4; ++k) {
    r[k] = _mm512_loadu_si512(red + 64 * k);
    g[k] = _mm512_loadu_si512(green + 64 * k);
    b[k] = _mm512_loadu_si512(blue + 64 * k);
  }
  constexpr __mmask64 kBlue = 0x1111111111111111ull;  // byte 0 of each pixel
  constexpr __mmask64 kGreen = kBlue << 1;
  constexpr __mmask64 kRed = kBlue << 2;
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512i p = _mm512_loadu_si512(src + i);
    const __m512i out = _mm512_or_si512(_mm512_or_si512(LookUp(r, p, kRed), LookUp(g, p, kGreen)),
                                        LookUp(b, p, kBlue));
    _mm512_storeu_si512(dst + i, out);
  }
  if (i < count) {
    // The last few pixels through masked loads and stores.
    const __mmask16 left = static_cast<__mmask16>((1u << (count - i)) - 1);
    const __m512i p = _mm512_maskz_loadu_epi32(left, src + i);
    const __m512i out = _mm512_or_si512(_mm512_or_si512(LookUp(r, p, kRed), LookUp(g, p, kGreen)),
                                        LookUp(b, p, kBlue));
    _mm512_mask_storeu_epi32(dst + i, left, out);
  }
}

#endif

// The tables of the last ramp seen: a caller may copy a frame row by row through one ramp, and
// the tables need building once per ramp, not once per row. One memo per thread, so runs on
// different threads never share it.
struct RampTables {
  GammaRamp ramp;
  bool valid = false;
  bool capped = false;  // every channel is min(i, cap): a per-byte minimum does the copy
  uint32_t caps = 0;    // the three caps, 0x00RRGGBB
  uint8_t red[256], green[256], blue[256];
};

const RampTables& TablesFor(const GammaRamp& ramp) {
  thread_local RampTables tables;
  if (tables.valid && std::memcmp(&tables.ramp, &ramp, sizeof ramp) == 0) return tables;
  tables.ramp = ramp;
  tables.valid = true;
  ChannelTable(ramp.red, tables.red);
  ChannelTable(ramp.green, tables.green);
  ChannelTable(ramp.blue, tables.blue);
  tables.capped = IsCappedIdentity(tables.red) && IsCappedIdentity(tables.green) &&
                  IsCappedIdentity(tables.blue);
  tables.caps = uint32_t{tables.red[255]} << 16 | uint32_t{tables.green[255]} << 8 |
                tables.blue[255];
  return tables;
}

// The copy through one ramp's tables: a per-byte minimum for a fade's ramp, else a table lookup.
void CopyWithTables(const uint32_t* src, uint32_t* dst, size_t count, const RampTables& tables) {
  if (tables.capped) {
    // The top byte of every pixel is 0 and stays 0 under the minimum with a zero cap.
    CopyCapped(src, dst, count, tables.caps);
    return;
  }
#if defined(__x86_64__)
  if (DrawingVectorLevel() >= VectorLevel::k512) {
    CopyThroughPermutes(src, dst, count, tables.red, tables.green, tables.blue);
    return;
  }
#endif
  CopyThroughTables(src, dst, count, tables.red, tables.green, tables.blue);
}

}  // namespace

void CopyThroughRamp(const uint32_t* src, uint32_t* dst, size_t count, const GammaRamp& ramp) {
  CopyWithTables(src, dst, count, TablesFor(ramp));
}

void CopyRowsThroughRamp(const FrameRows& frame, uint32_t* dst, size_t dstPitch,
                         const GammaRamp& ramp) {
  // Rows that lie end to end in both frames go through in one copy; the tables are looked up
  // once, not once a run (a frame of scattered rows has hundreds).
  const RampTables& tables = TablesFor(ramp);
  const bool dstWhole = dstPitch == kScreenWidth;
  for (int y = 0; y < kScreenHeight;) {
    const int end = dstWhole ? RunEnd(frame, y) : y + 1;
    const size_t count = size_t(end - y) * kScreenWidth;
    CopyWithTables(frame.row[y], dst + size_t(y) * dstPitch, count, tables);
    y = end;
  }
}

void CopyThroughRampToRgba(const uint32_t* src, uint32_t* dst, size_t count, const GammaRamp& ramp) {
  const RampTables& tables = TablesFor(ramp);
  size_t i = 0;
#if defined(__wasm_simd128__)
  // A fade's ramp: the per-byte minimum, then red and blue trade places and alpha is set.
  if (tables.capped && DrawingVectorLevel() >= VectorLevel::k128) {
    const v128_t capVector = wasm_u32x4_splat(tables.caps);
    const v128_t alpha = wasm_u32x4_splat(0xFF000000u);
    for (; i + 4 <= count; i += 4) {
      const v128_t p = wasm_u8x16_min(wasm_v128_load(src + i), capVector);
      const v128_t rgba = wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
      wasm_v128_store(dst + i, wasm_v128_or(rgba, alpha));
    }
  }
#endif
  for (; i < count; ++i) {
    const uint32_t p = src[i];
    dst[i] = 0xFF000000u | uint32_t{tables.blue[p & 255]} << 16 | uint32_t{tables.green[(p >> 8) & 255]} << 8 |
             tables.red[(p >> 16) & 255];
  }
}

bool SetScreenGamma(int r, int g, int b, int mode) {
  CanvasState& canvas = Canvas();
  if (mode != 0) {
    canvas.referenceRamp = canvas.rampInForce;
    return true;
  }
  // Levels above 255 cap nothing; negative levels are taken as 0 (black), never wrapped.
  CapChannel(canvas.rampInForce.red, canvas.referenceRamp.red, std::clamp(r, 0, 256));
  CapChannel(canvas.rampInForce.green, canvas.referenceRamp.green, std::clamp(g, 0, 256));
  CapChannel(canvas.rampInForce.blue, canvas.referenceRamp.blue, std::clamp(b, 0, 256));
  return true;
}
