// Nearest-texel quad spans eight pixels at a time with AVX2, chosen at run time.
#include "platform/draw/QuadSpans.h"
#include "platform/draw/VectorLevel.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>

#define GIFT_WIDE __attribute__((target("avx2")))

namespace {

// The upper 32 bits of the 64-bit lanes of a (pixels 0, 1, 4, 5) and b (pixels 2, 3, 6, 7), in
// pixel order: the whole texels of eight positions.
GIFT_WIDE inline __m256i WholeTexels(__m256i a, __m256i b) {
  return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b),
                                               _MM_SHUFFLE(3, 1, 3, 1)));
}

// BlendPixel on eight pixels; each channel's sum fits a 16-bit lane, as in the packed form.
GIFT_WIDE inline __m256i Blend8(__m256i src, __m256i dst, __m256i a, __m256i na) {
  const __m256i redBlue = _mm256_set1_epi32(0x00FF00FF);
  const __m256i low = _mm256_set1_epi32(0xFF);
  const __m256i half = _mm256_set1_epi16(0x80);
  const __m256i by257 = _mm256_set1_epi16(257);  // (x + (x >> 8)) >> 8 is the high half of x * 257
  __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(src, redBlue), a),
                                _mm256_mullo_epi16(_mm256_and_si256(dst, redBlue), na));
  rb = _mm256_mulhi_epu16(_mm256_add_epi16(rb, half), by257);
  // Green alone in the low lane of each pixel; the upper lane comes out 0.
  __m256i g = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(src, 8), low), a),
      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(dst, 8), low), na));
  g = _mm256_mulhi_epu16(_mm256_add_epi16(g, half), by257);
  return _mm256_or_si256(rb, _mm256_slli_epi32(g, 8));
}

GIFT_WIDE inline __m256i Load8(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight pixels of a stamp's run laid over dst.
GIFT_WIDE inline __m256i LayEight(const uint32_t* src, const uint32_t* dst, uint32_t alpha,
                                  __m256i a, __m256i na, __m256i out) {
  const __m256i t = Load8(src), d = Load8(dst);
  const __m256i drawn = alpha >= 255 ? t : Blend8(t, d, a, na);
  return _mm256_blendv_epi8(drawn, d, _mm256_cmpeq_epi32(t, out));
}

// Positions of eight pixels in two halves of 64-bit lanes; see SpanSteps for the lane order. u and
// v repeat the first pixel's position.
struct Positions {
  __m256i ua, ub, va, vb;
  int64_t u, v;
};

struct Constants {
  __m256i du8, dv8, zero, maxU, maxV, width, key, a, na;
  // Blend8's shares of a pixel of the key's colour, the rounding half added: red and blue in the
  // 16-bit lanes, green in the low lane of each pixel.
  __m256i keyRedBlue, keyGreen;
  __m256i a256;  // alpha * 256 in each 16-bit lane
  // For the row fetches: what the first pixel's position needs added to be the leftmost and the
  // topmost of the eight (7 steps when the steps go back, else 0), the last column a row of eight
  // texels may start at, and the picture's last row.
  int64_t toLeft, toTop;
  int lastStart, maxRow;
};

// How the eight texels of a group are fetched, chosen once for a batch of spans from its steps.
enum class FetchForm {
  kAny,       // one row of sixteen columns, up to four rows of eight, else a gather
  kTwoRowsNarrow,  // every eight lie on two rows and four columns: one permute of both rows
  kTwoRows,   // every eight lie on two rows and eight columns: both rows loaded and permuted
  kFourRows,  // every eight lie on four rows and eight columns: the four loaded and permuted
  kFourRowsWide,  // every eight lie on four rows and sixteen columns: eight loads and permutes
};

GIFT_WIDE inline int FirstLane(__m256i x) { return _mm256_cvtsi256_si32(x); }
GIFT_WIDE inline int LastLane(__m256i x) { return _mm256_extract_epi32(x, 7); }

// The texels at (tu, tv), held inside the picture. Along a span the positions move in a straight
// line, so the eight lie between those of the first and the last pixel. A gather is slow (it loads
// texel by texel); where the eight come from one row and sixteen columns, or from at most four
// rows and eight columns, whole rows are loaded and the texels permuted out of them instead.
GIFT_WIDE __attribute__((always_inline)) inline __m256i Fetch8(const int* texels, __m256i tu,
                                                               __m256i tv, const Constants& c,
                                                               int width) {
  const int u0 = FirstLane(tu), u7 = LastLane(tu);
  const int v0 = FirstLane(tv), v7 = LastLane(tv);
  const int left = std::min(u0, u7);
  const int columns = std::max(u0, u7) - left;  // beyond the first
  const int top = std::min(v0, v7);
  const int rows = std::max(v0, v7) - top;       // beyond the first
  if (rows == 0 && columns < 16 && width >= 16) {
    const int base = std::min(left, width - 16);
    const int* row = texels + top * width + base;
    const __m256i at = _mm256_sub_epi32(tu, _mm256_set1_epi32(base));
    const __m256i low = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), at);
    const __m256i high = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 8)), at);
    // Bit 3 of the column picks the second eight; moved up to the sign bit for the blend.
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(low),
                                                _mm256_castsi256_ps(high),
                                                _mm256_castsi256_ps(_mm256_slli_epi32(at, 28))));
  }
  if (rows < 4 && columns < 8 && width >= 8) {
    const int base = std::min(left, width - 8);
    const __m256i at = _mm256_sub_epi32(tu, _mm256_set1_epi32(base));
    const int* row = texels + top * width + base;
    __m256i t = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), at);
    for (int r = 1; r <= rows; ++r) {
      row += width;
      const __m256i next = _mm256_permutevar8x32_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), at);
      t = _mm256_blendv_epi8(t, next, _mm256_cmpeq_epi32(tv, _mm256_set1_epi32(top + r)));
    }
    return t;
  }
  const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(tv, c.width), tu);
  return _mm256_i32gather_epi32(texels, index, 4);
}

// The texels at columns at (0..15) of a row, the second eight picked where second's sign is set.
GIFT_WIDE __attribute__((always_inline)) inline __m256i SixteenColumns(const int* row, __m256i at,
                                                                       __m256 second) {
  const auto* eights = reinterpret_cast<const __m256i*>(row);
  const __m256i low = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(eights), at);
  const __m256i high = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(eights + 1), at);
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), second));
}

// The texels at (tu, tv) when they lie on kRows rows from the topmost and on kColumns columns from
// the leftmost: the row and column come from the scalar position, without taking lanes out of
// vectors. Holding positions inside the picture keeps them in order, so the leftmost stays
// leftmost; rows past the picture's last are loaded as the last and never picked.
template <int kRows, int kColumns = 8>
GIFT_WIDE __attribute__((always_inline)) inline __m256i FetchRows(const int* texels, __m256i tu,
                                                                  __m256i tv, const Positions& p,
                                                                  const Constants& c, int width) {
  const int64_t left = (p.u + c.toLeft) >> 32;
  const int64_t top = std::clamp<int64_t>((p.v + c.toTop) >> 32, 0, c.maxRow);
  const int lastStart = kColumns == 16 ? c.lastStart - 8 : c.lastStart;
  const int base = static_cast<int>(std::clamp<int64_t>(left, 0, lastStart));
  const __m256i at = _mm256_sub_epi32(tu, _mm256_set1_epi32(base));
  if constexpr (kColumns == 16) {
    // Bit 3 of the column picks the second eight; moved up to the sign bit for the blend.
    const __m256 second = _mm256_castsi256_ps(_mm256_slli_epi32(at, 28));
    __m256i t = SixteenColumns(texels + top * width + base, at, second);
    for (int r = 1; r < kRows; ++r) {
      const __m256i there = _mm256_cmpeq_epi32(tv, _mm256_set1_epi32(static_cast<int>(top + r)));
      const int64_t next = std::min<int64_t>(top + r, c.maxRow);
      t = _mm256_blendv_epi8(t, SixteenColumns(texels + next * width + base, at, second), there);
    }
    return t;
  }
  const int* row = texels + top * width + base;
  __m256i t =
      _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row)), at);
  for (int r = 1; r < kRows; ++r) {
    const int64_t next = std::min<int64_t>(top + r, c.maxRow);
    const __m256i texelsThere = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + next * width + base)), at);
    // Two rows: the lower one wherever the row is past the top.
    const __m256i there =
        kRows == 2 ? _mm256_cmpgt_epi32(tv, _mm256_set1_epi32(static_cast<int>(top)))
                   : _mm256_cmpeq_epi32(tv, _mm256_set1_epi32(static_cast<int>(top + r)));
    t = _mm256_blendv_epi8(t, texelsThere, there);
  }
  return t;
}

// Blend8 over pixels of the key's colour. Its division by 255, (x + (x >> 8)) >> 8, is the high
// half of x * 257, and green times alpha the high half of green * 256 times alpha * 256: products
// rather than shifts, which this loop has too many of otherwise.
GIFT_WIDE inline __m256i BlendOverKey(__m256i src, const Constants& c) {
  const __m256i by257 = _mm256_set1_epi16(257);
  const __m256i rb = _mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_and_si256(src, _mm256_set1_epi32(0x00FF00FF)), c.a), c.keyRedBlue);
  const __m256i g = _mm256_add_epi16(
      _mm256_mulhi_epu16(_mm256_and_si256(src, _mm256_set1_epi32(0xFF00)), c.a256), c.keyGreen);
  return _mm256_or_si256(_mm256_mulhi_epu16(rb, by257),
                         _mm256_slli_epi32(_mm256_mulhi_epu16(g, by257), 8));
}

// What a drawn texel t leaves at a pixel over d. kKeyUnder: d has the key's colour, so a texel of
// the key's colour leaves it as it is, and so does blending the key with itself: no test needed.
template <bool kOpaque, bool kKeyUnder>
GIFT_WIDE __attribute__((always_inline)) inline __m256i Shown(__m256i t, __m256i d,
                                                              const Constants& c) {
  if constexpr (kKeyUnder) return kOpaque ? t : BlendOverKey(t, c);
  const __m256i drawn = kOpaque ? t : Blend8(t, d, c.a, c.na);
  return _mm256_blendv_epi8(drawn, d, _mm256_cmpeq_epi32(t, c.key));
}

// The texels of the eight pixels at p. Always inlined: as a call, GCC passed the positions and
// constants through the stack for every eight pixels.
// kKeyUnder: over pixels that all have the key's colour, which are then not read (see Shown).
template <bool kOpaque, FetchForm kForm, bool kKeyUnder = false>
GIFT_WIDE __attribute__((always_inline)) inline __m256i Draw8(const int* texels, const Positions& p,
                                                                const Constants& c, __m256i d,
                                                                int width) {
  // Positions past a span's end are held inside the picture too, so every load is valid.
  const __m256i tu = _mm256_min_epi32(_mm256_max_epi32(WholeTexels(p.ua, p.ub), c.zero), c.maxU);
  const __m256i tv = _mm256_min_epi32(_mm256_max_epi32(WholeTexels(p.va, p.vb), c.zero), c.maxV);
  __m256i t;
  if constexpr (kForm == FetchForm::kTwoRowsNarrow || kForm == FetchForm::kTwoRows) {
    // Only the eights at the picture's edges (EdgeEights, TwoRowEight) and short spans.
    t = FetchRows<2>(texels, tu, tv, p, c, width);
  } else if constexpr (kForm == FetchForm::kFourRows) {
    t = FetchRows<4>(texels, tu, tv, p, c, width);
  } else if constexpr (kForm == FetchForm::kFourRowsWide) {
    t = FetchRows<4, 16>(texels, tu, tv, p, c, width);
  } else {
    t = Fetch8(texels, tu, tv, c, width);
  }
  return Shown<kOpaque, kKeyUnder>(t, d, c);
}

GIFT_WIDE inline Positions At(const SpanSteps& s, int64_t u, int64_t v) {
  const __m256i u0 = _mm256_set1_epi64x(u);
  const __m256i v0 = _mm256_set1_epi64x(v);
  const auto* lanesU = reinterpret_cast<const __m256i*>(s.uLanes);
  const auto* lanesV = reinterpret_cast<const __m256i*>(s.vLanes);
  return Positions{_mm256_add_epi64(u0, _mm256_loadu_si256(lanesU)),
                   _mm256_add_epi64(u0, _mm256_loadu_si256(lanesU + 1)),
                   _mm256_add_epi64(v0, _mm256_loadu_si256(lanesV)),
                   _mm256_add_epi64(v0, _mm256_loadu_si256(lanesV + 1)),
                   u,
                   v};
}

// A span of eight pixels or more.
template <bool kOpaque, FetchForm kForm, bool kKeyUnder = false>
GIFT_WIDE __attribute__((always_inline)) inline void LongSpan(const int* texels,
                                                              const SpanSteps& steps,
                                                              const Constants& c, uint32_t* dst,
                                                              const uint32_t* under, int count,
                                                              int64_t u, int64_t v, int width) {
  // The last eight pixels are worked out first, from the frame as it is, and stored last: where
  // they overlap the eights before them they store the very values those stored.
  const int lastAt = count - 8;
  const __m256i none = _mm256_setzero_si256();
  const __m256i last = Draw8<kOpaque, kForm, kKeyUnder>(
      texels, At(steps, u + lastAt * steps.du, v + lastAt * steps.dv), c,
      kKeyUnder ? none : Load8(under + lastAt), width);
  Positions p = At(steps, u, v);
  const int64_t du8 = 8 * steps.du, dv8 = 8 * steps.dv;
  for (int i = 0; i < lastAt; i += 8) {
    const __m256i d = kKeyUnder ? none : Load8(under + i);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        Draw8<kOpaque, kForm, kKeyUnder>(texels, p, c, d, width));
    p.ua = _mm256_add_epi64(p.ua, c.du8);
    p.ub = _mm256_add_epi64(p.ub, c.du8);
    p.va = _mm256_add_epi64(p.va, c.dv8);
    p.vb = _mm256_add_epi64(p.vb, c.dv8);
    p.u += du8;
    p.v += dv8;
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + lastAt), last);
}

// An eight's columns counted from its leftmost and its rows from its topmost, worked out from the
// fractions of the leftmost's and the topmost's positions alone (for eights on at most two rows
// and eight columns). Lane i lies whole[i] columns past the leftmost, one more where the column
// fraction is past pastU[i]; it lies on the row below where the row fraction is past pastV[i].
// The fractions carry their top bit flipped, so signed comparisons order them as unsigned.
// Eights on eight columns (kTwoRows) count the columns of each half of four from that half's own
// leftmost, and whole[i] holds them as the byte indices of a byte shuffle: four columns of a row
// lie in each 128-bit half, and on this processor a shuffle within halves costs a quarter of a
// permute across them.
struct FractionSteps {
  __m256i whole, pastU, pastV;
  __m256i du8, dv8;   // the fractions' steps from one eight to the next
  int64_t toLeft;     // from the first pixel's position to the leftmost (of the first half)
  int64_t toSecond;   // from the first half's leftmost to the second's (4 steps), else 0
};

constexpr uint32_t kFlip = 0x80000000u;

// Lane i's distance from the leftmost (or topmost) of n lanes in steps of |d|: i, or n - 1 - i
// going back.
inline int64_t FromFirst(int64_t d, int i, int n = 8) { return d >= 0 ? i * d : (n - 1 - i) * -d; }

// The fraction (flipped) beyond which adding r (texels * 2^32, below one texel) reaches the next
// whole texel: 2^32 - r and more; never when r is 0.
inline int32_t Past(uint32_t r) {
  return r == 0 ? INT32_MAX : static_cast<int32_t>((0xFFFFFFFFu - r) ^ kFlip);
}

GIFT_WIDE inline FractionSteps MakeFractionSteps(const SpanSteps& steps, bool halves) {
  alignas(32) int32_t whole[8], pastU[8], pastV[8];
  for (int i = 0; i < 8; ++i) {
    const int64_t k = halves ? FromFirst(steps.du, i & 3, 4) : FromFirst(steps.du, i);
    const int32_t columns = static_cast<int32_t>(k >> 32);
    // Column c of a half is bytes 4c .. 4c + 3 of its 128 bits.
    whole[i] = halves ? columns * 0x04040404 + 0x03020100 : columns;
    pastU[i] = Past(static_cast<uint32_t>(k));
    pastV[i] = Past(static_cast<uint32_t>(FromFirst(steps.dv, i)));
  }
  return FractionSteps{_mm256_load_si256(reinterpret_cast<const __m256i*>(whole)),
                       _mm256_load_si256(reinterpret_cast<const __m256i*>(pastU)),
                       _mm256_load_si256(reinterpret_cast<const __m256i*>(pastV)),
                       _mm256_set1_epi32(static_cast<int32_t>(8 * steps.du)),
                       _mm256_set1_epi32(static_cast<int32_t>(8 * steps.dv)),
                       steps.du < 0 ? (halves ? 3 : 7) * steps.du : 0,
                       halves ? 4 * steps.du : 0};
}

// The fraction of position p, flipped, in every lane.
GIFT_WIDE inline __m256i Fractions(int64_t p) {
  return _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(p) ^ kFlip));
}

// The column fractions of an eight whose first pixel lies at u: of the leftmost in every lane, or
// for halves of each half's leftmost in its four lanes.
GIFT_WIDE inline __m256i ColumnFractions(int64_t u, const FractionSteps& f) {
  return _mm256_blend_epi32(Fractions(u + f.toLeft), Fractions(u + f.toLeft + f.toSecond), 0xF0);
}

// True when the eight pixels from position (u, v) on, whose eight lie on at most two rows and
// eight columns, lie far enough inside the picture for TwoRowTexels: the topmost above the last
// row (the row below is read too; a picture one row high has none to spare), and the four or
// eight columns read from each leftmost inside.
template <FetchForm kForm>
GIFT_WIDE __attribute__((always_inline)) inline bool TwoRowInside(const Constants& c,
                                                                  const FractionSteps& f,
                                                                  int64_t u, int64_t v) {
  const int64_t first = u + f.toLeft;
  const uint64_t lastLeft = static_cast<uint64_t>(c.lastStart + 4);
  return static_cast<uint64_t>((v + c.toTop) >> 32) < static_cast<uint64_t>(c.maxRow) &&
         static_cast<uint64_t>(first >> 32) <= lastLeft &&
         (kForm == FetchForm::kTwoRowsNarrow ||
          static_cast<uint64_t>((first + f.toSecond) >> 32) <= lastLeft);
}

// The texels of the eight pixels from position (u, v) on, which TwoRowInside holds to lie inside
// the picture (a picture enlarged and turned a little: the pulse). Such an eight needs neither the
// positions' vectors nor holding inside: its columns and rows come from the fractions fu and fv of
// its leftmost and topmost positions (FractionSteps), and both rows are read whether or not the
// eight crosses into the second (a branch on it mispredicts at each crossing).
template <FetchForm kForm>
GIFT_WIDE __attribute__((always_inline)) inline __m256i TwoRowTexels(
    const int* texels, const Constants& c, const FractionSteps& f, int64_t u, int64_t v,
    __m256i fu, __m256i fv, int width) {
  const int64_t first = u + f.toLeft, left = first >> 32;
  const int* row = texels + ((v + c.toTop) >> 32) * width;
  const __m256i below = _mm256_cmpgt_epi32(fv, f.pastV);  // all ones on the row below
  const __m256i past = _mm256_cmpgt_epi32(fu, f.pastU);   // all ones one column further
  if constexpr (kForm == FetchForm::kTwoRowsNarrow) {
    // Four columns of each row in the halves of one vector.
    const __m256i rows = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + width + left),
                                             reinterpret_cast<const __m128i*>(row + left));
    const __m256i column = _mm256_sub_epi32(f.whole, past);
    return _mm256_permutevar8x32_epi32(rows,
                                       _mm256_sub_epi32(column, _mm256_slli_epi32(below, 2)));
  } else {
    // Each half's four columns from its own leftmost, in the halves of one vector per row.
    const int64_t secondLeft = (first + f.toSecond) >> 32;
    const __m256i at = _mm256_add_epi32(f.whole, _mm256_and_si256(past, _mm256_set1_epi8(4)));
    const __m256i upper = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + secondLeft),
                                              reinterpret_cast<const __m128i*>(row + left));
    const __m256i lower =
        _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + width + secondLeft),
                            reinterpret_cast<const __m128i*>(row + width + left));
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(upper, at), _mm256_shuffle_epi8(lower, at),
                              below);
  }
}

// An eight of TwoRowSpan not known to lie inside the picture or not (its last), over d.
template <bool kOpaque, FetchForm kForm, bool kKeyUnder>
GIFT_WIDE __attribute__((always_inline)) inline __m256i TwoRowEight(
    const int* texels, const SpanSteps& steps, const Constants& c, const FractionSteps& f,
    int64_t u, int64_t v, __m256i d, int width) {
  if (!TwoRowInside<kForm>(c, f, u, v)) {
    return Draw8<kOpaque, kForm, kKeyUnder>(texels, At(steps, u, v), c, d, width);
  }
  return Shown<kOpaque, kKeyUnder>(TwoRowTexels<kForm>(texels, c, f, u, v, ColumnFractions(u, f),
                                                       Fractions(v + c.toTop), width),
                                   d, c);
}

// The eights from .. to - 1 of a span from (u, v) on, drawn as LongSpan draws them.
template <bool kOpaque, FetchForm kForm, bool kKeyUnder>
GIFT_WIDE __attribute__((always_inline)) inline void EdgeEights(const int* texels,
                                                                const SpanSteps& steps,
                                                                const Constants& c, uint32_t* dst,
                                                                const uint32_t* under, int64_t u,
                                                                int64_t v, int from, int to,
                                                                int width) {
  for (int k = from; k < to; ++k) {
    const Positions p = At(steps, u + k * 8 * steps.du, v + k * 8 * steps.dv);
    const __m256i d = kKeyUnder ? _mm256_setzero_si256() : Load8(under + 8 * k);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 8 * k),
                        Draw8<kOpaque, kForm, kKeyUnder>(texels, p, c, d, width));
  }
}

// A span of eight pixels or more whose eights lie on at most two rows and eight columns, drawn as
// LongSpan draws its spans. Its positions move in a straight line, so the eights inside the
// picture lie together: those at the picture's edges come first and last, and are drawn as
// LongSpan draws them; the loop over the rest tests nothing.
template <bool kOpaque, FetchForm kForm, bool kKeyUnder = false>
GIFT_WIDE __attribute__((always_inline)) inline void TwoRowSpan(const int* texels,
                                                                const SpanSteps& steps,
                                                                const Constants& c,
                                                                const FractionSteps& f,
                                                                uint32_t* dst,
                                                                const uint32_t* under, int count,
                                                                int64_t u, int64_t v, int width) {
  const int lastAt = count - 8;
  const __m256i none = _mm256_setzero_si256();
  const int64_t du8 = 8 * steps.du, dv8 = 8 * steps.dv;
  // The last eight pixels are worked out first and stored last (see LongSpan).
  const __m256i last = TwoRowEight<kOpaque, kForm, kKeyUnder>(
      texels, steps, c, f, u + lastAt * steps.du, v + lastAt * steps.dv,
      kKeyUnder ? none : Load8(under + lastAt), width);
  const int eights = (lastAt + 7) / 8;  // before the last
  int from = 0, to = eights;            // the eights inside: from .. to - 1
  while (from < to && !TwoRowInside<kForm>(c, f, u + from * du8, v + from * dv8)) ++from;
  while (to > from && !TwoRowInside<kForm>(c, f, u + (to - 1) * du8, v + (to - 1) * dv8)) --to;
  EdgeEights<kOpaque, kForm, kKeyUnder>(texels, steps, c, dst, under, u, v, 0, from, width);
  int64_t atU = u + from * du8, atV = v + from * dv8;
  __m256i fu = ColumnFractions(atU, f), fv = Fractions(atV + c.toTop);
  for (int k = from; k < to; ++k, atU += du8, atV += dv8) {
    const __m256i d = kKeyUnder ? none : Load8(under + 8 * k);
    const __m256i t = TwoRowTexels<kForm>(texels, c, f, atU, atV, fu, fv, width);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 8 * k),
                        Shown<kOpaque, kKeyUnder>(t, d, c));
    fu = _mm256_add_epi32(fu, f.du8);
    fv = _mm256_add_epi32(fv, f.dv8);
  }
  EdgeEights<kOpaque, kForm, kKeyUnder>(texels, steps, c, dst, under, u, v, to, eights, width);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + lastAt), last);
}

// A channel of the key times 255 - alpha, plus the rounding half: at most 255 * 255 + 128.
inline uint32_t KeyShare(uint32_t key, uint32_t alpha) {
  return (key & 0xFF) * (255 - alpha) + 0x80;
}

template <bool kOpaque, FetchForm kForm>
GIFT_WIDE void Spans(const TexelSource& source, const SpanSteps& stepsGiven, const SpanStart* spans,
                     int n, uint32_t alpha) {
  // Copies: the vector stores may alias anything, so fields read through references would be
  // loaded again after every store.
  const TexelSource s = source;
  const SpanSteps steps = stepsGiven;
  const Constants c{_mm256_set1_epi64x(8 * steps.du),
                    _mm256_set1_epi64x(8 * steps.dv),
                    _mm256_setzero_si256(),
                    _mm256_set1_epi32(s.width - 1),
                    _mm256_set1_epi32(s.height - 1),
                    _mm256_set1_epi32(s.width),
                    _mm256_set1_epi32(static_cast<int>(s.key)),
                    _mm256_set1_epi16(static_cast<short>(alpha)),
                    _mm256_set1_epi16(static_cast<short>(255 - alpha)),
                    _mm256_set1_epi32(static_cast<int>(KeyShare(s.key >> 16, alpha) << 16 |
                                                       KeyShare(s.key, alpha))),
                    _mm256_set1_epi32(static_cast<int>(KeyShare(s.key >> 8, alpha))),
                    _mm256_set1_epi16(static_cast<short>(alpha * 256)),
                    steps.du < 0 ? 7 * steps.du : 0,
                    steps.dv < 0 ? 7 * steps.dv : 0,
                    s.width - 8,
                    s.height - 1};
  constexpr bool kAtMostTwoRows =
      kForm == FetchForm::kTwoRowsNarrow || kForm == FetchForm::kTwoRows;
  const FractionSteps f = kAtMostTwoRows
                              ? MakeFractionSteps(steps, kForm == FetchForm::kTwoRows)
                              : FractionSteps{};
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const int* texels = reinterpret_cast<const int*>(s.pixels);
  for (int k = 0; k < n; ++k) {
    uint32_t* dst = spans[k].dst;
    const uint32_t* under = spans[k].under ? spans[k].under : dst;
    const int count = spans[k].count;
    const int64_t u = spans[k].u, v = spans[k].v;
    if (count < 8) {
      const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lane);
      const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(under), inside);
      _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), inside,
                             Draw8<kOpaque, kForm>(texels, At(steps, u, v), c, d, s.width));
      continue;
    }
    if (kAtMostTwoRows && spans[k].underKeyed) {
      TwoRowSpan<kOpaque, kForm, true>(texels, steps, c, f, dst, under, count, u, v, s.width);
    } else if (kAtMostTwoRows) {
      TwoRowSpan<kOpaque, kForm>(texels, steps, c, f, dst, under, count, u, v, s.width);
    } else if (spans[k].underKeyed) {
      LongSpan<kOpaque, kForm, true>(texels, steps, c, dst, under, count, u, v, s.width);
    } else {
      LongSpan<kOpaque, kForm>(texels, steps, c, dst, under, count, u, v, s.width);
    }
  }
}

template <bool kOpaque>
GIFT_WIDE void SpansOfForm(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans,
                           int n, uint32_t alpha) {
  // Eight pixels cross at most k texel rows when 7 |dv| < k texels, and lie on at most four
  // columns when 7 |du| < 3 texels, eight when 7 |du| < 7 (positions in texels * 2^32).
  constexpr int64_t kTexel = int64_t{1} << 32;
  const bool eightColumns = s.width >= 8 && std::abs(steps.du) < kTexel;
  if (eightColumns && 7 * std::abs(steps.du) < 3 * kTexel && 7 * std::abs(steps.dv) < kTexel) {
    Spans<kOpaque, FetchForm::kTwoRowsNarrow>(s, steps, spans, n, alpha);
  } else if (eightColumns && 7 * std::abs(steps.dv) < kTexel) {
    Spans<kOpaque, FetchForm::kTwoRows>(s, steps, spans, n, alpha);
  } else if (eightColumns && 7 * std::abs(steps.dv) < 3 * kTexel) {
    Spans<kOpaque, FetchForm::kFourRows>(s, steps, spans, n, alpha);
  } else if (s.width >= 16 && 7 * std::abs(steps.du) < 15 * kTexel &&
             7 * std::abs(steps.dv) < 3 * kTexel) {
    Spans<kOpaque, FetchForm::kFourRowsWide>(s, steps, spans, n, alpha);
  } else {
    Spans<kOpaque, FetchForm::kAny>(s, steps, spans, n, alpha);
  }
}

}  // namespace

void NearestSpansWide(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans, int n,
                      uint32_t alpha) {
  if (alpha >= 255) {
    SpansOfForm<true>(s, steps, spans, n, 255);
  } else {
    SpansOfForm<false>(s, steps, spans, n, alpha);
  }
}

GIFT_WIDE void LayRunWide(const uint32_t* src, uint32_t* dst, int count, uint32_t alpha) {
  if (count < 8) {
    LayRun128(src, dst, count, alpha);
    return;
  }
  const __m256i a = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m256i na = _mm256_set1_epi16(static_cast<short>(255 - alpha));
  const __m256i out = _mm256_set1_epi32(static_cast<int>(kLeftOut));
  // As in LayRun128: the last eight are laid first and stored last.
  const int lastAt = count - 8;
  const __m256i last = LayEight(src + lastAt, dst + lastAt, alpha, a, na, out);
  for (int i = 0; i < lastAt; i += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        LayEight(src + i, dst + i, alpha, a, na, out));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + lastAt), last);
}

bool WideSpansSupported() { return ProcessorVectorLevel() >= VectorLevel::k256; }

#else

void NearestSpansWide(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans, int n,
                      uint32_t alpha) {
  NearestSpansPlain(s, steps, spans, n, alpha);
}

void LayRunWide(const uint32_t* src, uint32_t* dst, int count, uint32_t alpha) {
  LayRun128(src, dst, count, alpha);
}

bool WideSpansSupported() { return false; }

#endif
