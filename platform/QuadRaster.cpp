// The quad rasterizer: integer edge functions on a 1/16-pixel grid, spans clipped to the target,
// texture positions stepped exactly as quotient and remainder.
#include "platform/QuadRaster.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSubBits = 4;                   // corners snap to 1/16 pixel
constexpr int64_t kSub = 1 << kSubBits;
constexpr int64_t kHalf = kSub / 2;           // pixel centre offset
constexpr double kMaxCoordinate = 65536.0;    // pixels; keeps every product below 2^63

struct Vertex {
  int64_t x, y;  // 1/16 pixel
  int64_t u, v;  // texels: 0 or the picture's width / height
};

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  if ((n % d) != 0 && n < 0) --q;
  return q;
}

int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }  // d > 0

// A texture position n / area stepped pixel by pixel without drift.
struct Stepper {
  int64_t q, r;    // current quotient and remainder (0 <= r < area)
  int64_t dq, dr;  // step per pixel, 0 <= dr < area
  int64_t area;
  void Start(int64_t n, int64_t step, int64_t a) {
    area = a;
    q = FloorDiv(n, a);
    r = n - q * a;
    dq = FloorDiv(step, a);
    dr = step - dq * a;
  }
  void Advance() {
    r += dr;
    const int64_t carry = r >= area ? 1 : 0;
    r -= carry * area;
    q += dq + carry;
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
};

Edge MakeEdge(const Vertex& from, const Vertex& to) {
  Edge e{from.x, from.y, to.x - from.x, to.y - from.y, 1};
  // With the winding used here a left edge runs upward and a top edge runs to the right.
  const bool top = e.dy == 0 && e.dx > 0;
  const bool left = e.dy < 0;
  if (top || left) e.low = 0;
  return e;
}

// Narrows [first, last] to the pixels of row y on the inner side of the edge.
void ClipSpanToEdge(const Edge& e, int y, int& first, int& last) {
  const int64_t c = e.At(0, y);
  const int64_t s = e.StepX();
  if (s > 0) {
    first = static_cast<int>(std::max<int64_t>(first, CeilDiv(e.low - c, s)));
  } else if (s < 0) {
    last = static_cast<int>(std::min<int64_t>(last, FloorDiv(c - e.low, -s)));
  } else if (c < e.low) {
    last = first - 1;
  }
}

struct Sampler {
  const uint32_t* pixels;
  int width, height;
  uint32_t key;
};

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

template <bool kOpaque>
void NearestSpan(const Sampler& s, Stepper& u, Stepper& v, uint32_t* __restrict dst, int count,
                 uint32_t alpha) {
  const int64_t maxU = s.width - 1;
  const int64_t maxV = s.height - 1;
  for (int i = 0; i < count; ++i) {
    const int64_t tu = std::clamp<int64_t>(u.q, 0, maxU);
    const int64_t tv = std::clamp<int64_t>(v.q, 0, maxV);
    const uint32_t t = s.pixels[tv * s.width + tu];
    if (t != s.key) dst[i] = kOpaque ? t : BlendPixel(t, dst[i], alpha);
    u.Advance();
    v.Advance();
  }
}

void BilinearSpan(const Sampler& s, Stepper& u, Stepper& v, uint32_t* dst, int count,
                  uint32_t alpha) {
  for (int i = 0; i < count; ++i) {
    // The fraction of a texel is taken from the exact remainder, to 1/256 texel.
    const int64_t u256 = u.q * 256 + (u.r * 256) / u.area;
    const int64_t v256 = v.q * 256 + (v.r * 256) / v.area;
    uint32_t colour = 0, coverage = 0;
    if (SampleBilinear(s, u256, v256, colour, coverage)) {
      const uint32_t a = (alpha * coverage + 32768) >> 16;
      if (a == 255) {
        dst[i] = colour;
      } else if (a > 0) {
        dst[i] = BlendPixel(colour, dst[i], a);
      }
    }
    u.Advance();
    v.Advance();
  }
}

void RasterTriangle(Vertex a, Vertex b, Vertex c, const Sampler& s, uint32_t alpha, bool bilinear,
                    uint32_t* target) {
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

  const int64_t stepU = bc.StepX() * a.u + ca.StepX() * b.u + ab.StepX() * c.u;
  const int64_t stepV = bc.StepX() * a.v + ca.StepX() * b.v + ab.StepX() * c.v;
  for (int y = firstRow; y <= lastRow; ++y) {
    int first = firstCol;
    int last = lastCol;
    ClipSpanToEdge(ab, y, first, last);
    ClipSpanToEdge(bc, y, first, last);
    ClipSpanToEdge(ca, y, first, last);
    if (first > last) continue;
    const int64_t ea = bc.At(first, y);
    const int64_t eb = ca.At(first, y);
    const int64_t ec = ab.At(first, y);
    Stepper u, v;
    u.Start(ea * a.u + eb * b.u + ec * c.u, stepU, area);
    v.Start(ea * a.v + eb * b.v + ec * c.v, stepV, area);
    uint32_t* dst = target + y * kScreenWidth + first;
    const int count = last - first + 1;
    if (bilinear) {
      BilinearSpan(s, u, v, dst, count, alpha);
    } else if (alpha == 255) {
      NearestSpan<true>(s, u, v, dst, count, alpha);
    } else {
      NearestSpan<false>(s, u, v, dst, count, alpha);
    }
  }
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

void RasterQuad(const RasterCorner corners[4], const PictureData& picture, int alpha, bool bilinear,
                uint32_t* target) {
  if (alpha <= 0 || picture.width <= 0 || picture.height <= 0) return;
  Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    if (!Snap(corners[i], picture, v[i])) return;
  }
  const Sampler sampler{picture.pixels.data(), picture.width, picture.height, picture.key};
  const uint32_t a = static_cast<uint32_t>(std::min(alpha, 255));
  RasterTriangle(v[0], v[1], v[2], sampler, a, bilinear, target);  // TL, TR, BL
  RasterTriangle(v[1], v[3], v[2], sampler, a, bilinear, target);  // TR, BR, BL
}
