// Quads against a per-pixel reference: exact edge functions, exact texel quotients, plain blend.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "canvas_fixture.h"
#include "platform/draw/QuadRaster.h"

namespace {

struct Point {
  int64_t x, y;  // 1/16 pixel
  int64_t u, v;  // texels
};

Point SnapCorner(const RasterCorner& c, int width, int height) {
  return Point{int64_t(std::nearbyint(double{c.x} * 16)), int64_t(std::nearbyint(double{c.y} * 16)),
               int64_t(std::nearbyint(double{c.u} * width)),
               int64_t(std::nearbyint(double{c.v} * height))};
}

// Value of the edge from f to t at (px, py); a pixel belongs when every edge is at least its low
// bound: 0 on top edges (running right) and left edges (running up), 1 on the others.
int64_t EdgeValue(const Point& f, const Point& t, int64_t px, int64_t py) {
  return (t.x - f.x) * (py - f.y) - (t.y - f.y) * (px - f.x);
}
int64_t EdgeLow(const Point& f, const Point& t) {
  const int64_t dx = t.x - f.x, dy = t.y - f.y;
  return (dy == 0 && dx > 0) || dy < 0 ? 0 : 1;
}

// The texels a pixel may show along one axis: floor(n / area) held inside the picture, and the
// next one when the quotient lies within 2^-20 texel below it (the drawing's fixed point may
// round up that far).
void Texels(int64_t n, int64_t area, int size, int64_t out[2]) {
  int64_t q = n / area;
  if (n % area != 0 && n < 0) --q;
  const int64_t toNext = (q + 1) * area - n;  // area * distance to the next border
  out[0] = std::clamp<int64_t>(q, 0, size - 1);
  out[1] = toNext * (int64_t{1} << 20) <= area ? std::clamp<int64_t>(q + 1, 0, size - 1) : out[0];
}

// Draws one triangle the slow way; counts pixels that match neither allowed texel.
int CheckTriangle(Point a, Point b, Point c, const PictureData& picture, uint32_t alpha,
                  const std::vector<uint32_t>& frame, const uint32_t* drawn,
                  std::vector<uint8_t>& covered) {
  int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0) return 0;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  int wrong = 0;
  for (int64_t y = std::max<int64_t>(0, minY / 16 - 1);
       y <= std::min<int64_t>(kScreenHeight - 1, maxY / 16 + 1); ++y) {
    for (int64_t x = std::max<int64_t>(0, minX / 16 - 1);
         x <= std::min<int64_t>(kScreenWidth - 1, maxX / 16 + 1); ++x) {
      const int64_t px = x * 16 + 8, py = y * 16 + 8;
      const int64_t wa = EdgeValue(b, c, px, py), wb = EdgeValue(c, a, px, py),
                    wc = EdgeValue(a, b, px, py);
      if (wa < EdgeLow(b, c) || wb < EdgeLow(c, a) || wc < EdgeLow(a, b)) continue;
      int64_t us[2], vs[2];
      Texels(wa * a.u + wb * b.u + wc * c.u, area, picture.width, us);
      Texels(wa * a.v + wb * b.v + wc * c.v, area, picture.height, vs);
      const uint32_t out = frame[size_t(y) * kScreenWidth + x];
      ++covered[size_t(y) * kScreenWidth + x];
      const uint32_t actual = drawn[size_t(y) * kScreenWidth + x];
      uint32_t expected = 0;
      bool matched = false;
      for (int k = 0; k < 4 && !matched; ++k) {
        const uint32_t t = picture.pixels[size_t(vs[k / 2]) * picture.width + us[k % 2]];
        if (t == picture.key) {
          expected = out;
        } else {
          expected = 0;
          for (int shift = 0; shift <= 16; shift += 8) {  // each channel rounded on its own
            const uint32_t s = (t >> shift) & 255, d = (out >> shift) & 255;
            expected |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
          }
        }
        matched = expected == actual;
      }
      wrong += !matched;
    }
  }
  return wrong;
}

class QuadReferenceTest : public canvas_fixture::CanvasTest {
 protected:
  void TearDown() override { UseWideQuadSpans(true); }
};

// Random corners (whole, half and any fraction of a pixel, partly off screen) and boxes, random
// texture corners and pictures with keyed texels (scattered, and around a box), drawn plain and wide. The two triangles of a quad
// whose corners TL and BR lie on opposite sides of the diagonal never overlap, so each pixel is
// drawn at most once and is checked against the frame as it was.
TEST_F(QuadReferenceTest, RandomQuadsMatchThePerPixelReference) {
  std::mt19937 random(23);
  auto coordinate = [&](float centre, float extent) {
    const float offset = float(random() % 2001) / 1000.0f - 1.0f;
    const float snapped = random() % 3 == 0 ? std::round(offset * extent * 2) / 2 : offset * extent;
    return centre + snapped;
  };
  std::vector<uint32_t> frame(size_t(kScreenWidth) * kScreenHeight);
  int wrong = 0, drawnPixels = 0;
  for (int round = 0; round < 240; ++round) {
    PictureData picture;
    picture.width = 1 + int(random() % 70);
    picture.height = 1 + int(random() % 40);
    picture.key = 0x00ABCDEFu;
    picture.pixels.resize(size_t(picture.width) * picture.height);
    for (uint32_t& p : picture.pixels) p = random() % 4 == 0 ? picture.key : random() & 0xFFFFFFu;
    if (round % 4 == 2) {
      // A keyed surround, as stars have (all of the picture now and then): long keyed runs on
      // every side of the texels that show.
      const int left = int(random() % (picture.width + 1)), top = int(random() % (picture.height + 1));
      const int right = left + int(random() % (picture.width - left + 1));
      const int bottom = top + int(random() % (picture.height - top + 1));
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
          if (x < left || x >= right || y < top || y >= bottom) picture.pixels[size_t(y) * picture.width + x] = picture.key;
    }
    const float cx = float(random() % 800) - 80, cy = float(random() % 640) - 80;
    const float extent = round % 12 == 0 ? 500.0f : float(3 + random() % 120);
    RasterCorner corners[4];
    Point p[4];
    for (;;) {
      for (RasterCorner& c : corners) {
        c.x = coordinate(cx, extent);
        c.y = coordinate(cy, extent);
        c.u = random() % 2 == 0 ? float(random() % 2) : float(random() % 1001) / 1000.0f;
        c.v = random() % 2 == 0 ? float(random() % 2) : float(random() % 1001) / 1000.0f;
      }
      if (round % 3 == 1) {
        // A box (mirrored too): horizontal and vertical edges, often through pixel centres.
        corners[1].y = corners[0].y;
        corners[2].x = corners[0].x;
        corners[3].x = corners[1].x;
        corners[3].y = corners[2].y;
      }
      for (int k = 0; k < 4; ++k) p[k] = SnapCorner(corners[k], picture.width, picture.height);
      const int64_t sideTL = EdgeValue(p[1], p[2], p[0].x, p[0].y);
      const int64_t sideBR = EdgeValue(p[1], p[2], p[3].x, p[3].y);
      if ((sideTL < 0 && sideBR > 0) || (sideTL > 0 && sideBR < 0)) break;
    }
    const uint32_t alpha = round % 3 == 0 ? 255u : 1u + random() % 255;
    if (round % 8 == 0) {
      for (uint32_t& px : frame) px = random() & 0xFFFFFFu;
    }
    for (const bool wide : {false, true}) {
      UseWideQuadSpans(wide);
      std::vector<uint32_t> drawn = frame;
      RasterQuad(corners, picture, int(alpha), false, drawn.data());
      std::vector<uint8_t> covered(frame.size(), 0);
      wrong += CheckTriangle(p[0], p[1], p[2], picture, alpha, frame, drawn.data(), covered);
      wrong += CheckTriangle(p[1], p[3], p[2], picture, alpha, frame, drawn.data(), covered);
      for (size_t i = 0; i < frame.size(); ++i) {
        drawnPixels += drawn[i] != frame[i];
        wrong += covered[i] > 1 || (covered[i] == 0 && drawn[i] != frame[i]);
      }
      ASSERT_EQ(wrong, 0) << "round " << round << (wide ? " wide" : " plain");
    }
  }
  EXPECT_GT(drawnPixels, 100000);
}

}  // namespace
