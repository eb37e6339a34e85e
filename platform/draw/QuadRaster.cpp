// The quad rasterizer: integer edge functions on a 1/16-pixel grid, spans clipped to the target,
// texture positions stepped in 32.32 fixed point.
#include "platform/draw/QuadRaster.h"

#include "platform/draw/QuadSpans.h"
#include "platform/draw/VectorLevel.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

constexpr int kSubBits = 4;                   // corners snap to 1/16 pixel
constexpr int64_t kSub = 1 << kSubBits;
constexpr int64_t kHalf = kSub / 2;           // pixel centre offset
constexpr double kMaxCoordinate = 65536.0;    // pixels; keeps every product below 2^63

using Vertex = SnappedCorner;

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  if ((n % d) != 0 && n < 0) --q;
  return q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }  // d > 0

// floor(n / d) for d > 0 without a division: a double estimate, then exact corrections (one at
// most while |n| / d stays far below 2^50, as it does here).
int64_t QuickFloorDiv(int64_t n, int64_t d, double inverse) {
  int64_t q = static_cast<int64_t>(static_cast<double>(n) * inverse);  // corrected below
  int64_t r = n - q * d;
  while (r < 0) --q, r += d;
  while (r >= d) ++q, r -= d;
  return q;
}

// A texture position in texels, 32.32 fixed point. The exact position is the rational n / area;
// every rounding goes up, by at most 2^-32 texel for the origin and each step, so over a screen a
// position is never below the exact one and at most 2^-21 texel above it. A pixel centre lying
// exactly on a texel border takes the texel after it, as exact arithmetic does; only a centre
// within 2^-21 texel before a border takes the texel after it too.
struct Stepper {
  int64_t position;  // texels * 2^32
  int64_t step;      // per pixel to the right, texels * 2^32

  static int64_t Fixed(int64_t n, int64_t area, double inverse, int64_t roundUp) {
    const int64_t q = QuickFloorDiv(n, area, inverse);
    const int64_t r = n - q * area;
    if (r == 0) return q * (int64_t{1} << 32);
    const double fraction = static_cast<double>(r) * inverse * 4294967296.0;
    return q * (int64_t{1} << 32) + static_cast<int64_t>(fraction) + roundUp;
  }
  void Start(int64_t n, int64_t stepN, int64_t area, double inverse) {
    position = Fixed(n, area, inverse, 2);
    step = Fixed(stepN, area, inverse, 1);
  }
};

struct Edge {
  int64_t px, py;  // start
  int64_t dx, dy;  // end - start
  int64_t low;     // smallest accepted value: 0 on top and left edges, 1 elsewhere
  // Value at the centre of pixel (x, y) and its change per pixel to the right.
  int64_t At(int x, int y) const {
    return dx * (y * kSub + kHalf - py) - dy * (x * kSub + kHalf - px);
  }
  int64_t StepX() const { return -dy * kSub; }
  int64_t StepY() const { return dx * kSub; }
};

Edge MakeEdge(const Vertex& from, const Vertex& to) {
  Edge e{from.x, from.y, to.x - from.x, to.y - from.y, 1};
  // With the winding used here a left edge runs upward and a top edge runs to the right.
  const bool top = e.dy == 0 && e.dx > 0;
  const bool left = e.dy < 0;
  if (top || left) e.low = 0;
  return e;
}

// The span bound one sloped edge sets on each row, walked down the rows without a division: on
// row y the edge accepts the pixels x with c(y) + x * s >= low, c growing by a constant per row.
// s > 0 bounds the first pixel (the smallest such x), s < 0 the last (the largest).
struct EdgeBound {
  int64_t q, r;    // the bound: floor(n / m) as quotient and remainder, 0 <= r < m
  int64_t dq, dr;  // its change per row, 0 <= dr < m
  int64_t m;       // |s|

  void Start(const Edge& e, int y) {
    const int64_t s = e.StepX();
    const int64_t c0 = e.At(0, y);
    const int64_t cy = e.StepY();
    // First: ceil((low - c) / s) = floor((low - c + s - 1) / s); last: floor((c - low) / -s).
    m = s > 0 ? s : -s;
    const int64_t n = s > 0 ? e.low - c0 + s - 1 : c0 - e.low;
    const int64_t dn = s > 0 ? -cy : cy;
    q = FloorDiv(n, m);
    r = n - q * m;
    dq = FloorDiv(dn, m);
    dr = dn - dq * m;
  }
  // A bound that never binds and never moves.
  void Idle(int64_t at) {
    q = at;
    r = dq = dr = 0;
    m = 1;
  }
  // Branch-free: a sloped edge's carries follow no pattern a predictor could learn.
  void NextRow() {
    q += dq;
    r += dr;
    const int64_t wrap = -static_cast<int64_t>(r >= m);  // all ones when the remainder wraps
    q -= wrap;
    r -= m & wrap;
  }
};

// The pixels of a triangle row by row. A triangle has at most two edges bounding each side; a
// horizontal edge (s = 0) accepts whole rows or none, so it narrows the rows instead.
struct RowWalk {
  EdgeBound firsts[2], lasts[2];  // unused slots idle far outside the target
  int firstRow, lastRow;          // rows to walk; empty when firstRow > lastRow
  int nFirst, nLast;              // slots in use: 1 or 2 each for a triangle with area

  void Start(const Edge* const edges[3], int fromRow, int toRow) {
    constexpr int64_t kFar = int64_t{1} << 40;
    firsts[0].Idle(-kFar);
    firsts[1].Idle(-kFar);
    lasts[0].Idle(kFar);
    lasts[1].Idle(kFar);
    int64_t from = fromRow, to = toRow;
    nFirst = 0;
    nLast = 0;
    for (int k = 0; k < 3; ++k) {
      const Edge& e = *edges[k];
      const int64_t s = e.StepX();
      if (s != 0) continue;
      // Row fromRow + j is accepted while c0 + j * dc >= low; dc is never 0 here (the edge has
      // length, and it is horizontal).
      const int64_t c0 = e.At(0, fromRow);
      const int64_t dc = e.StepY();
      if (dc > 0) {
        from = std::max(from, fromRow + CeilDiv(e.low - c0, dc));
      } else {
        to = std::min(to, fromRow + FloorDiv(c0 - e.low, -dc));
      }
    }
    firstRow = static_cast<int>(std::clamp<int64_t>(from, fromRow, int64_t{toRow} + 1));
    lastRow = static_cast<int>(std::clamp<int64_t>(to, int64_t{fromRow} - 1, toRow));
    for (int k = 0; k < 3; ++k) {
      const Edge& e = *edges[k];
      const int64_t s = e.StepX();
      if (s > 0) firsts[nFirst++].Start(e, firstRow);
      if (s < 0) lasts[nLast++].Start(e, firstRow);
    }
  }
  // The current row's first and last pixel within [firstCol, lastCol], then on to the next row.
  // kFirsts and kLasts are the slots in use, so the walk keeps no idle bound in registers.
  template <int kFirsts, int kLasts>
  void Row(int firstCol, int lastCol, int& first, int& last) {
    int64_t lo = kFirsts == 2 ? std::max(firsts[0].q, firsts[1].q) : firsts[0].q;
    int64_t hi = kLasts == 2 ? std::min(lasts[0].q, lasts[1].q) : lasts[0].q;
    // Held within one pixel outside the columns, so a bound far away still fits an int.
    first = static_cast<int>(std::clamp<int64_t>(lo, firstCol, int64_t{lastCol} + 1));
    last = static_cast<int>(std::clamp<int64_t>(hi, int64_t{firstCol} - 1, lastCol));
    for (int k = 0; k < kFirsts; ++k) firsts[k].NextRow();
    for (int k = 0; k < kLasts; ++k) lasts[k].NextRow();
  }

};

using Sampler = TexelSource;

// Vector spans when the processor has them; tests may switch them off to compare.
bool& WideSpansWanted() {
  static bool wanted = true;
  return wanted;
}

// Bilinear sample at texel position (u, v) in 1/256 texel; false when every texel is keyed.
// Keyed texels weigh nothing, so a keyed border neither darkens nor shows; coverage scales alpha.
bool SampleBilinear(const Sampler& s, int64_t u256, int64_t v256, uint32_t& colour,
                    uint32_t& coverage) {
  const int64_t su = u256 - 128;
  const int64_t sv = v256 - 128;
  const int64_t fx = su & 255;
  const int64_t fy = sv & 255;
  const int64_t x0 = su >> 8;
  const int64_t y0 = sv >> 8;
  const int64_t xs[2] = {std::clamp<int64_t>(x0, 0, s.width - 1),
                         std::clamp<int64_t>(x0 + 1, 0, s.width - 1)};
  const int64_t ys[2] = {std::clamp<int64_t>(y0, 0, s.height - 1),
                         std::clamp<int64_t>(y0 + 1, 0, s.height - 1)};
  const uint32_t wx[2] = {static_cast<uint32_t>(256 - fx), static_cast<uint32_t>(fx)};
  const uint32_t wy[2] = {static_cast<uint32_t>(256 - fy), static_cast<uint32_t>(fy)};
  uint32_t sumR = 0, sumG = 0, sumB = 0, cover = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      const uint32_t t = s.pixels[ys[j] * s.width + xs[i]];
      const uint32_t w = wx[i] * wy[j];
      if (t == s.key || w == 0) continue;
      cover += w;
      sumR += w * ((t >> 16) & 255);
      sumG += w * ((t >> 8) & 255);
      sumB += w * (t & 255);
    }
  }
  if (cover == 0) return false;
  colour = (sumR + cover / 2) / cover << 16 | (sumG + cover / 2) / cover << 8 |
           (sumB + cover / 2) / cover;
  coverage = cover;  // of 65536
  return true;
}

void BilinearSpan(const Sampler& s, Stepper u, Stepper v, uint32_t* dst, int count,
                  uint32_t alpha) {
  for (int i = 0; i < count; ++i) {
    uint32_t colour = 0, coverage = 0;
    if (SampleBilinear(s, u.position >> 24, v.position >> 24, colour, coverage)) {
      const uint32_t a = (alpha * coverage + 32768) >> 16;
      if (a == 255) {
        dst[i] = colour;
      } else if (a > 0) {
        dst[i] = BlendPixel(colour, dst[i], a);
      }
    }
    u.position += u.step;
    v.position += v.step;
  }
}

// Rows of one triangle collected for the nearest-texel spans and drawn in batches.
struct SpanBatch {
  static constexpr int kSize = 64;
  SpanStart spans[kSize];
  int n = 0;
  const TexelSource* source;
  const SpanSteps* steps;
  uint32_t alpha;
  VectorLevel vectors;

  void Flush() {
    if (n == 0) return;
    if (vectors >= VectorLevel::k256) {
      NearestSpansWide(*source, *steps, spans, n, alpha);
    } else if (vectors == VectorLevel::k128) {
      NearestSpans128(*source, *steps, spans, n, alpha);
    } else {
      NearestSpansPlain(*source, *steps, spans, n, alpha);
    }
    n = 0;
  }
  void Add(uint32_t* dst, int count, int64_t u, int64_t v, const uint32_t* under,
           bool underKeyed) {
    spans[n++] = SpanStart{dst, count, u, v, under, underKeyed};
    if (n == kSize) Flush();
  }
};

void RasterTriangle(Vertex a, Vertex b, Vertex c, const Sampler& s, uint32_t alpha, bool bilinear,
                    uint32_t* target, const QuadUnder* under, int triangle) {
  int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  // Weight of each corner = the edge opposite it over the area.
  const Edge ab = MakeEdge(a, b);
  const Edge bc = MakeEdge(b, c);
  const Edge ca = MakeEdge(c, a);

  const int64_t minY = std::min({a.y, b.y, c.y});
  const int64_t maxY = std::max({a.y, b.y, c.y});
  // Rows whose centre lies within the triangle's height.
  const int firstRow = static_cast<int>(std::max<int64_t>(0, CeilDiv(minY - kHalf, kSub)));
  const int lastRow =
      static_cast<int>(std::min<int64_t>(kScreenHeight - 1, FloorDiv(maxY - kHalf, kSub)));
  const int64_t minX = std::min({a.x, b.x, c.x});
  const int64_t maxX = std::max({a.x, b.x, c.x});
  const int firstCol = static_cast<int>(std::max<int64_t>(0, CeilDiv(minX - kHalf, kSub)));
  const int lastCol =
      static_cast<int>(std::min<int64_t>(kScreenWidth - 1, FloorDiv(maxX - kHalf, kSub)));
  if (firstCol > lastCol) return;

  const double inverseArea = 1.0 / static_cast<double>(area);
  // Texture numerators: position = N / area, N changing by a constant per pixel right and down.
  const int64_t stepXU = bc.StepX() * a.u + ca.StepX() * b.u + ab.StepX() * c.u;
  const int64_t stepXV = bc.StepX() * a.v + ca.StepX() * b.v + ab.StepX() * c.v;
  const int64_t stepYU = bc.StepY() * a.u + ca.StepY() * b.u + ab.StepY() * c.u;
  const int64_t stepYV = bc.StepY() * a.v + ca.StepY() * b.v + ab.StepY() * c.v;
  auto numeratorU = [&](int x, int y) {
    return bc.At(x, y) * a.u + ca.At(x, y) * b.u + ab.At(x, y) * c.u;
  };
  auto numeratorV = [&](int x, int y) {
    return bc.At(x, y) * a.v + ca.At(x, y) * b.v + ab.At(x, y) * c.v;
  };
  // Up to 2^16 texels per pixel the positions are planes in fixed point from one origin; steeper
  // slivers (next to no area) take each pixel's position exactly.
  const int64_t steepest = area << 16;
  const bool plane = std::max({std::abs(stepXU), std::abs(stepXV), std::abs(stepYU),
                               std::abs(stepYV)}) < steepest;
  Stepper originU{}, originV{}, downU{}, downV{};
  if (plane) {
    originU.Start(numeratorU(firstCol, firstRow), stepXU, area, inverseArea);
    originV.Start(numeratorV(firstCol, firstRow), stepXV, area, inverseArea);
    downU.Start(0, stepYU, area, inverseArea);
    downV.Start(0, stepYV, area, inverseArea);
  }
  SpanSteps steps;
  MakeSpanSteps(originU.step, originV.step, steps);
  const VectorLevel vectors = WideSpansWanted() ? DrawingVectorLevel() : VectorLevel::kPlain;
  const Edge* const edges[3] = {&ab, &bc, &ca};
  RowWalk start;
  start.Start(edges, firstRow, lastRow);
  SpanBatch batch;
  batch.source = &s;
  batch.steps = &steps;
  batch.alpha = alpha;
  batch.vectors = vectors;
  // The rows, with the walk's bound counts and whether the pixels under are read elsewhere known
  // to the compiler.
  auto rows = [&](auto firsts, auto lasts, auto readsUnder) {
    RowWalk walk = start;
    for (int y = walk.firstRow; y <= walk.lastRow; ++y) {
      int first, last;
      walk.template Row<decltype(firsts)::value, decltype(lasts)::value>(firstCol, lastCol, first,
                                                                          last);
      if (first > last) continue;
      uint32_t* dst = target + y * kScreenWidth + first;
      const int count = last - first + 1;
      const uint32_t* underRow = nullptr;
      bool underKeyed = false;
      if constexpr (decltype(readsUnder)::value) {
        under->pieces->from[triangle][y] = int16_t(first);
        under->pieces->to[triangle][y] = int16_t(last + 1);
        if (under->under[y] != nullptr) underRow = under->under[y] + first;
        underKeyed = under->under[y] != nullptr && under->under[y] == under->keyedRow;
      }
      if (plane) {
        Stepper u = originU, v = originV;
        u.position += (y - firstRow) * downU.step + (first - firstCol) * u.step;
        v.position += (y - firstRow) * downV.step + (first - firstCol) * v.step;
        if (bilinear) {
          BilinearSpan(s, u, v, dst, count, alpha);
        } else {
          batch.Add(dst, count, u.position, v.position, underRow, underKeyed);
        }
      } else {
        for (int x = first; x <= last; ++x) {
          Stepper u, v;
          u.Start(numeratorU(x, y), 0, area, inverseArea);
          v.Start(numeratorV(x, y), 0, area, inverseArea);
          if (bilinear) {
            BilinearSpan(s, u, v, dst + (x - first), 1, alpha);
          } else {
            batch.Add(dst + (x - first), 1, u.position, v.position,
                      underRow ? underRow + (x - first) : nullptr, underKeyed);
          }
        }
      }
    }
  };
  using One = std::integral_constant<int, 1>;
  using Two = std::integral_constant<int, 2>;
  auto rowsOf = [&](auto readsUnder) {
    if (start.nFirst == 2) {
      rows(Two{}, One{}, readsUnder);
    } else if (start.nLast == 2) {
      rows(One{}, Two{}, readsUnder);
    } else {
      rows(One{}, One{}, readsUnder);
    }
  };
  if (under != nullptr) {
    rowsOf(std::true_type{});
  } else {
    rowsOf(std::false_type{});
  }
  batch.Flush();
}

bool Snap(const RasterCorner& corner, const PictureData& picture, Vertex& out) {
  if (!std::isfinite(corner.x) || !std::isfinite(corner.y) ||
      std::fabs(corner.x) > kMaxCoordinate || std::fabs(corner.y) > kMaxCoordinate) {
    return false;
  }
  out.x = static_cast<int64_t>(std::nearbyint(double{corner.x} * kSub));
  out.y = static_cast<int64_t>(std::nearbyint(double{corner.y} * kSub));
  out.u = static_cast<int64_t>(std::nearbyint(double{corner.u} * picture.width));
  out.v = static_cast<int64_t>(std::nearbyint(double{corner.v} * picture.height));
  // Texture positions outside the picture are clamped at the sample, but must stay small.
  return std::fabs(corner.u) <= 1.0f && std::fabs(corner.v) <= 1.0f;
}

}  // namespace

bool SnapQuad(const RasterCorner corners[4], const PictureData& picture, SnappedCorner out[4]) {
  for (int i = 0; i < 4; ++i) {
    if (!Snap(corners[i], picture, out[i])) return false;
  }
  return true;
}

void RasterSnappedQuad(const SnappedCorner v[4], const PictureData& picture, int alpha, bool bilinear,
                       uint32_t* target, const QuadUnder* under) {
  if (alpha <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const Sampler sampler{picture.pixels.data(), picture.width, picture.height, picture.key};
  const uint32_t a = static_cast<uint32_t>(std::min(alpha, 255));
  RasterTriangle(v[0], v[1], v[2], sampler, a, bilinear, target, under, 0);  // TL, TR, BL
  RasterTriangle(v[1], v[3], v[2], sampler, a, bilinear, target, under, 1);  // TR, BR, BL
}

bool QuadLiesFlat(const SnappedCorner v[4]) {
  auto side = [&](const SnappedCorner& p) {
    return (v[2].x - v[1].x) * (p.y - v[1].y) - (v[2].y - v[1].y) * (p.x - v[1].x);
  };
  const int64_t sideTL = side(v[0]), sideBR = side(v[3]);
  return (sideTL < 0 && sideBR > 0) || (sideTL > 0 && sideBR < 0);
}

void RasterQuad(const RasterCorner corners[4], const PictureData& picture, int alpha, bool bilinear,
                uint32_t* target) {
  if (alpha <= 0 || picture.width <= 0 || picture.height <= 0) return;
  SnappedCorner v[4];
  if (SnapQuad(corners, picture, v)) RasterSnappedQuad(v, picture, alpha, bilinear, target);
}

// Pixels accepted by all three edges have non-negative weights, so texture positions are never
// negative; only the far border (u = width or v = height) needs holding back by one texel. The
// hold at 0 costs nothing and keeps every load inside the picture whatever the corners.
// Keyed texels are selected away rather than branched over: star edges would mispredict.
template <bool kOpaque>
static void PlainSpan(const TexelSource& s, const SpanSteps& steps, int64_t pu, int64_t pv,
                      uint32_t* dst, const uint32_t* under, int count, uint32_t alpha) {
  const int64_t maxU = s.width - 1;
  const int64_t maxV = s.height - 1;
  const uint32_t* __restrict pixels = s.pixels;
  const int64_t width = s.width;
  const uint32_t key = s.key;
  const int64_t du = steps.du, dv = steps.dv;
  for (int i = 0; i < count; ++i) {
    const int64_t tu = std::clamp<int64_t>(pu >> 32, 0, maxU);
    const int64_t tv = std::clamp<int64_t>(pv >> 32, 0, maxV);
    const uint32_t t = pixels[tv * width + tu];
    const uint32_t d = under[i];
    const uint32_t drawn = kOpaque ? t : BlendPixel(t, d, alpha);
    const uint32_t keep = 0u - static_cast<uint32_t>(t == key);  // all ones on a keyed texel
    dst[i] = (d & keep) | (drawn & ~keep);
    pu += du;
    pv += dv;
  }
}

void NearestSpansPlain(const TexelSource& s, const SpanSteps& steps, const SpanStart* spans,
                       int n, uint32_t alpha) {
  for (int k = 0; k < n; ++k) {
    const SpanStart& span = spans[k];
    const uint32_t* under = span.under ? span.under : span.dst;
    if (alpha >= 255) {
      PlainSpan<true>(s, steps, span.u, span.v, span.dst, under, span.count, 255);
    } else {
      PlainSpan<false>(s, steps, span.u, span.v, span.dst, under, span.count, alpha);
    }
  }
}

void MakeSpanSteps(int64_t du, int64_t dv, SpanSteps& steps) {
  static constexpr int kLane[8] = {0, 1, 4, 5, 2, 3, 6, 7};
  steps.du = du;
  steps.dv = dv;
  for (int k = 0; k < 8; ++k) {
    steps.uLanes[k] = kLane[k] * du;
    steps.vLanes[k] = kLane[k] * dv;
  }
}

void UseWideQuadSpans(bool on) { WideSpansWanted() = on; }
