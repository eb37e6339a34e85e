// One row of a quad in nearest-texel mode: the texel source, the texture steps, the spans.
#pragma once
#include <cstdint>

// The picture a quad samples.
struct TexelSource {
  const uint32_t* pixels;  // 0x00RRGGBB, row after row
  int width, height;       // texels
  uint32_t key;            // transparent colour; 0xFF000000 matches no texel
};

// How texture positions (texels * 2^32) change along the rows of one triangle.
struct SpanSteps {
  int64_t du, dv;          // per pixel to the right
  int64_t uLanes[8];       // du times 0, 1, 4, 5, 2, 3, 6, 7: the lane order of the wide spans
  int64_t vLanes[8];       // the same for dv
};
void MakeSpanSteps(int64_t du, int64_t dv, SpanSteps& steps);

// Where one row's span starts: count pixels from dst on, the first at texture position (u, v).
struct SpanStart {
  uint32_t* dst;
  int count;     // pixels, at least 1
  int64_t u, v;  // texels * 2^32
  // No default member values: a batch holds dozens of spans, set one by one, and must not be
  // filled in as it is made.
  const uint32_t* under;  // the pixels drawn over, read here instead of at dst; null: at dst
  bool underKeyed;        // every pixel under has the key's colour: a span need neither read
                          // them nor test its texels for the key
};

// Draws each span: the texel at each position (held inside the picture), left out where it is
// the key, else blended with opacity alpha / 255 (255 copies it). A triangle hands its rows over
// in batches, so the wide spans set up their constants once per batch.
void NearestSpansPlain(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans,
                       int n, uint32_t alpha);
// The same, pixel for pixel, four at a time (SSE2, WebAssembly SIMD; plain where neither is built).
void NearestSpans128(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans, int n,
                     uint32_t alpha);
// The same, pixel for pixel, eight at a time; only on processors with AVX2.
void NearestSpansWide(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans, int n,
                      uint32_t alpha);
bool WideSpansSupported();  // true when this processor runs NearestSpansWide

// A stamp's run laid over dst: each texel blended with opacity alpha / 255 (255 copies it), and
// texels kLeftOut left out; four at a time where 128-bit vectors are built (plain otherwise).
constexpr uint32_t kLeftOut = 0xFF000000u;  // no picture's texel: pictures hold 24-bit colours
void LayRun128(const uint32_t* src, uint32_t* dst, int count, uint32_t alpha);
// The same, eight at a time; only on processors with AVX2.
void LayRunWide(const uint32_t* src, uint32_t* dst, int count, uint32_t alpha);
