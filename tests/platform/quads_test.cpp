// Quads: binding, sizing, the turn formula, texel mapping, key, opacity, clipping and coverage.
#include <algorithm>
#include <cmath>

#include "canvas_fixture.h"
#include "platform/draw/QuadRaster.h"

using namespace canvas_fixture;

namespace {

class QuadsTest : public CanvasTest {};

QuadCorner Corner(int quad, int k) {
  QuadCorner c{};
  EXPECT_TRUE(GetQuadCorner(quad, k, c));
  return c;
}

TEST_F(QuadsTest, BindingNeedsALoadedTexturePicture) {
  Load(2, 8, 6, Numbered(8, 6), 4);
  Load(3, 8, 6, Numbered(8, 6), 0);
  Load(4, 8, 6, Numbered(8, 6), 1);
  BindQuad(0, 2);
  BindQuad(1, 3);
  BindQuad(2, 4);
  BindQuad(3, 99);
  BindQuad(-1, 2);
  EXPECT_TRUE(QuadBound(0));
  EXPECT_FALSE(QuadBound(1));
  EXPECT_FALSE(QuadBound(2));
  EXPECT_FALSE(QuadBound(3));
  EXPECT_EQ(QuadWidth(0), 8);
  EXPECT_EQ(QuadHeight(0), 6);
  // Binding again to something unusable frees the quad first.
  BindQuad(0, 3);
  EXPECT_FALSE(QuadBound(0));
  BindQuad(0, 2);
  FreeQuad(0);
  EXPECT_FALSE(QuadBound(0));
  EXPECT_TRUE(PictureLoaded(2));
}

TEST_F(QuadsTest, BoundAndSizedQuadsAreUnturnedBoxes) {
  Load(2, 8, 6, Numbered(8, 6), 4);
  BindQuad(5, 2);
  const float bound[4][4] = {{0, 0, 0, 0}, {8, 0, 1, 0}, {0, 6, 0, 1}, {8, 6, 1, 1}};
  for (int k = 0; k < 4; ++k) {
    const QuadCorner c = Corner(5, k);
    EXPECT_EQ(c.x, bound[k][0]);
    EXPECT_EQ(c.y, bound[k][1]);
    EXPECT_EQ(c.u, bound[k][2]);
    EXPECT_EQ(c.v, bound[k][3]);
    EXPECT_EQ(c.colour, 0xFFFFFFFFu);
  }
  TurnQuad(5, 33, 1);
  SizeQuad(5, 40, 30);
  EXPECT_EQ(QuadAngle(5), 0);
  EXPECT_EQ(Corner(5, kCornerTopRight).x, 40.0f);
  EXPECT_EQ(Corner(5, kCornerBottomRight).y, 30.0f);
  EXPECT_EQ(Corner(5, kCornerTopLeft).x, 0.0f);
  EXPECT_EQ(Corner(5, kCornerBottomLeft).x, 0.0f);
}

// Corner positions worked out independently: float angle steps, double sine and cosine, stored float.
struct TurnCase {
  int w, h, angle;
  float tl[2], tr[2], br[2], bl[2];
};

TEST_F(QuadsTest, TurnPlacesTheCornersByTheFormula) {
  const TurnCase cases[] = {
      {100, 60, 0, {100.0f, 0.0f}, {79.7895508f, 80.1256714f}, {-0.250453174f, 59.5785713f},
       {20.6329384f, -20.3743553f}},
      {100, 60, 90, {79.7895508f, 80.1256714f}, {-0.250453174f, 59.5785713f},
       {20.6329384f, -20.3743553f}, {100.497353f, 0.84494555f}},
      {100, 60, 270, {20.6329155f, -20.374342f}, {100.497353f, 0.84494555f},
       {78.9425354f, 80.6194611f}, {-0.740672529f, 58.7294998f}},
      {100, 60, 3, {101.505386f, 2.66512871f}, {77.1181183f, 81.6198425f},
       {-1.73337972f, 56.9008827f}, {23.3168278f, -21.8460064f}},
      {100, 60, -7, {95.9594955f, -5.88488054f}, {85.6913605f, 76.1099396f},
       {3.74042869f, 65.4972153f}, {14.6975527f, -16.4083748f}},
      {64, 64, 270, {0.406083405f, -0.40099436f}, {64.5335236f, 0.542574644f},
       {63.3203926f, 64.6654663f}, {-0.79683584f, 63.1828079f}},
  };
  Load(2, 4, 4, Numbered(4, 4), 4);
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.angle);
    BindQuad(0, 2);
    SizeQuad(0, c.w, c.h);
    TurnQuad(0, c.angle, 0);
    const float* want[4] = {c.tl, c.tr, c.bl, c.br};  // corner numbers TL, TR, BL, BR
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(Corner(0, k).x, want[k][0]) << "corner " << k;
      EXPECT_FLOAT_EQ(Corner(0, k).y, want[k][1]) << "corner " << k;
    }
    // The texture stays where it was.
    EXPECT_EQ(Corner(0, kCornerBottomRight).u, 1.0f);
    EXPECT_EQ(Corner(0, kCornerTopLeft).v, 0.0f);
  }
}

TEST_F(QuadsTest, TurnSizesUseHalvesTowardZero) {
  Load(2, 4, 4, Numbered(4, 4), 4);
  BindQuad(0, 2);
  SizeQuad(0, 5, 7);  // hw 2, hh 3
  TurnQuad(0, 0, 0);
  EXPECT_EQ(Corner(0, kCornerTopLeft).x, 4.0f);
  EXPECT_EQ(Corner(0, kCornerTopLeft).y, 0.0f);
  SizeQuad(0, -5, -7);  // hw -2, hh -3
  TurnQuad(0, 0, 0);
  EXPECT_EQ(Corner(0, kCornerTopLeft).x, -4.0f);
  EXPECT_EQ(Corner(0, kCornerTopLeft).y, 0.0f);
}

TEST_F(QuadsTest, NonZeroModeAddsTheStoredAngleModulo360) {
  Load(2, 4, 4, Numbered(4, 4), 4);
  BindQuad(0, 2);
  BindQuad(1, 2);
  SizeQuad(0, 50, 50);
  SizeQuad(1, 50, 50);
  TurnQuad(0, 200, 1);
  TurnQuad(0, 180, 1);  // 380 stored
  EXPECT_EQ(QuadAngle(0), 380);
  TurnQuad(0, 5, 1);  // 5 + 380 % 360 = 25
  EXPECT_EQ(QuadAngle(0), 25);
  TurnQuad(1, 25, 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Corner(0, k).x, Corner(1, k).x);
    EXPECT_EQ(Corner(0, k).y, Corner(1, k).y);
  }
  TurnQuad(0, 5, 0);
  EXPECT_EQ(QuadAngle(0), 0);
}

TEST_F(QuadsTest, UnturnedQuadShowsEveryTexelOnce) {
  Load(2, 8, 6, Numbered(8, 6), 4);
  BindQuad(0, 2);
  BeginQuads();
  DrawQuad(0, 10, 20, 255);
  EndQuads();
  EXPECT_EQ(CountNot(0), 48);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(At(10 + x, 20 + y), Numbered(8, 6)[y * 8 + x]);
  // The stored corners stay as they are.
  EXPECT_EQ(Corner(0, kCornerTopLeft).x, 0.0f);
}

TEST_F(QuadsTest, ScaledQuadsTakeTheNearestTexel) {
  Load(2, 8, 6, Numbered(8, 6), 4);
  BindQuad(0, 2);
  SizeQuad(0, 16, 12);  // twice the size: pixel x shows texel x / 2
  DrawQuad(0, 0, 0, 255);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(x, y), Numbered(8, 6)[(y / 2) * 8 + x / 2]);
  ResetDrawingTarget();
  ClearFrame(0, 0, 0);
  SizeQuad(0, 4, 3);  // half: pixel centres land exactly on texel borders 1, 3, 5, 7
  DrawQuad(0, 100, 100, 255);
  EXPECT_EQ(CountNot(0), 12);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(At(100 + x, 100 + y), Numbered(8, 6)[(2 * y + 1) * 8 + 2 * x + 1]);
}

TEST_F(QuadsTest, QuarterTurnsShowThePictureTurned) {
  // A square quad turned by 90 units is turned by 1.575 radians: near a quarter turn clockwise
  // from angle 0; the corner TL then sits at the bottom right.
  Load(2, 4, 4, Numbered(4, 4), 4);
  BindQuad(0, 2);
  SizeQuad(0, 40, 40);
  TurnQuad(0, 270, 0);  // nearly upright
  DrawQuad(0, 100, 100, 255);
  // Well inside each 10 x 10 cell the texel is the unturned one.
  for (int ty = 0; ty < 4; ++ty)
    for (int tx = 0; tx < 4; ++tx)
      EXPECT_EQ(At(100 + tx * 10 + 5, 100 + ty * 10 + 5), Numbered(4, 4)[ty * 4 + tx]);
  ClearFrame(0, 0, 0);
  TurnQuad(0, 0, 0);  // a quarter turn further: texel (tx, ty) lands at column 3 - ty, row tx
  DrawQuad(0, 100, 100, 255);
  for (int ty = 0; ty < 4; ++ty)
    for (int tx = 0; tx < 4; ++tx)
      EXPECT_EQ(At(100 + (3 - ty) * 10 + 5, 100 + tx * 10 + 5), Numbered(4, 4)[ty * 4 + tx]);
}

TEST_F(QuadsTest, KeyColourTexelsAreLeftOutAndFollowThePicturesKey) {
  Load(2, 2, 1, {0x000000, 0x00FF00}, 4);
  BindQuad(0, 2);
  ClearFrame(9, 9, 9);
  DrawQuad(0, 0, 0, 255);
  EXPECT_EQ(At(0, 0), 0x090909u);
  EXPECT_EQ(At(1, 0), 0x00FF00u);
  SetPictureKey(2, 0, 255, 0);
  ClearFrame(9, 9, 9);
  DrawQuad(0, 0, 0, 255);
  EXPECT_EQ(At(0, 0), 0x000000u);
  EXPECT_EQ(At(1, 0), 0x090909u);
}

TEST_F(QuadsTest, OpacityBlendsEachChannelWithCorrectRounding) {
  struct Case { uint32_t src, dst; int alpha; };
  const Case cases[] = {
      {0xFF8001, 0x00FF10, 128}, {0x010101, 0x000000, 128}, {0x010101, 0x000000, 127},
      {0xFFFFFF, 0x000000, 1},   {0x123456, 0xABCDEF, 254}, {0x123456, 0xABCDEF, 255},
      {0x808080, 0x7F7F7F, 200}, {0xFFFFFF, 0xFFFFFF, 77},
      {0x123456, 0xABCDEF, 255 + 256}, {0x123456, 0xABCDEF, -1}, {0x123456, 0xABCDEF, -200},
      {0x123456, 0xABCDEF, 0},   {0x123456, 0xABCDEF, 256}, {0x123456, 0xABCDEF, -256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.src << " over " << c.dst << std::dec
                                    << " alpha " << c.alpha);
    RunContext fresh;  // a new run per case
    Load(2, 1, 1, {c.src}, 4);
    BindQuad(0, 2);
    ClearFrame((c.dst >> 16) & 255, (c.dst >> 8) & 255, c.dst & 255);
    DrawQuad(0, 3, 3, c.alpha);
    const int a = ((c.alpha % 256) + 256) % 256;
    uint32_t want = 0;
    for (int shift : {16, 8, 0}) {
      const double s = (c.src >> shift) & 255, d = (c.dst >> shift) & 255;
      want |= uint32_t(std::lround((s * a + d * (255 - a)) / 255.0)) << shift;
    }
    EXPECT_EQ(At(3, 3), want);
    EXPECT_EQ(CountNot(c.dst), At(3, 3) == c.dst ? 0 : 1);
  }
}

TEST_F(QuadsTest, EmptyZeroSizedAndFarAwayQuadsDrawNothing) {
  Load(2, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF), 4);
  BindQuad(0, 2);
  // A flat box is empty unturned; turned, its corners spread on a circle, so only 0 x 0 stays empty.
  SizeQuad(0, 0, 0);
  TurnQuad(0, 45, 0);
  DrawQuad(0, 100, 100, 255);
  for (auto [w, h] : {std::pair{0, 0}, {10, 0}, {0, 10}}) {
    SizeQuad(0, w, h);
    DrawQuad(0, 100, 100, 255);
  }
  SizeQuad(0, 32767, 32767);
  DrawQuad(0, 2000000000, -2000000000, 255);
  DrawQuad(0, 640, 0, 255);
  DrawQuad(0, 0, 480, 255);
  DrawQuad(0, -32767, 0, 255);
  for (int q : {1, -1, 1 << 30}) {
    DrawQuad(q, 0, 0, 255);
    SizeQuad(q, 10, 10);
    TurnQuad(q, 10, 1);
    FreeQuad(q);
  }
  EXPECT_EQ(CountNot(0), 0);
}

TEST_F(QuadsTest, QuadsAreClippedAtAllFourEdges) {
  Load(2, 16, 16, Numbered(16, 16), 4);
  BindQuad(0, 2);
  const int places[][2] = {{-5, -7}, {630, 470}, {-15, 300}, {300, -15}, {639, 479}, {-300, 0}};
  for (const auto& p : places) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    ClearFrame(0, 0, 0);
    DrawQuad(0, p[0], p[1], 255);
    int expected = 0;
    for (int ty = 0; ty < 16; ++ty) {
      for (int tx = 0; tx < 16; ++tx) {
        const int x = p[0] + tx, y = p[1] + ty;
        if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
        ++expected;
        EXPECT_EQ(At(x, y), Numbered(16, 16)[ty * 16 + tx]);
      }
    }
    EXPECT_EQ(CountNot(0), expected);
  }
}

// Signed distance of point p from the line a -> b, positive on the right of the direction.
double Side(double ax, double ay, double bx, double by, double px, double py) {
  return ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / std::hypot(bx - ax, by - ay);
}

TEST_F(QuadsTest, TurnedQuadsCoverTheirAreaOnceWithoutGapsOrOverlap) {
  // White at opacity 128 over black: a pixel drawn twice would read 0xC0C0C0.
  Load(2, 8, 8, std::vector<uint32_t>(64, 0xFFFFFF), 4);
  BindQuad(0, 2);
  const int sizes[][2] = {{60, 60}, {33, 17}, {5, 40}, {10, 10}};
  for (const auto& s : sizes) {
    for (int angle = -10; angle < 370; angle += 9) {
      SCOPED_TRACE(testing::Message() << s[0] << " x " << s[1] << " at " << angle);
      ClearFrame(0, 0, 0);
      SizeQuad(0, s[0], s[1]);
      TurnQuad(0, angle, 0);
      const int px = 200 + angle % 7, py = 150 + angle % 5;
      DrawQuad(0, px, py, 128);
      // Corners around the outline: TL, TR, BR, BL.
      double cx[4], cy[4];
      const int order[4] = {kCornerTopLeft, kCornerTopRight, kCornerBottomRight, kCornerBottomLeft};
      for (int k = 0; k < 4; ++k) {
        const QuadCorner c = Corner(0, order[k]);
        cx[k] = double(c.x + float(px));
        cy[k] = double(c.y + float(py));
      }
      const int left = int(std::floor(*std::min_element(cx, cx + 4))) - 2;
      const int right = int(std::ceil(*std::max_element(cx, cx + 4))) + 2;
      const int top = int(std::floor(*std::min_element(cy, cy + 4))) - 2;
      const int bottom = int(std::ceil(*std::max_element(cy, cy + 4))) + 2;
      int wrong = 0;
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          const uint32_t p = At(x, y);
          if (p != 0 && p != 0x808080u) ++wrong;
          // Inside the outline by a clear margin: must be drawn; outside by one: must not.
          double inner = 1e9;
          for (int k = 0; k < 4; ++k) {
            const double d = Side(cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4], x + 0.5, y + 0.5);
            inner = std::min(inner, d);
          }
          if (inner > 0.1 && p == 0) ++wrong;
          if (inner < -0.1 && p != 0) ++wrong;
        }
      }
      int drawnInBox = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) drawnInBox += At(x, y) != 0;
      ASSERT_EQ(wrong, 0);
      ASSERT_EQ(CountNot(0), drawnInBox);  // nothing strays outside the outline's box
    }
  }
}

TEST_F(QuadsTest, DiagonalThroughPixelCentresIsDrawnOnce) {
  // The diagonal of an unturned square runs through pixel centres.
  Load(2, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF), 4);
  BindQuad(0, 2);
  SizeQuad(0, 10, 10);
  DrawQuad(0, 20, 20, 128);
  EXPECT_EQ(CountNot(0), 100);
  for (int y = 20; y < 30; ++y)
    for (int x = 20; x < 30; ++x) ASSERT_EQ(At(x, y), 0x808080u) << x << ", " << y;
}

TEST_F(QuadsTest, QuadKeepsItsPixelsAfterThePictureIsFreedOrReloaded) {
  Load(2, 2, 2, {0x111111, 0x222222, 0x333333, 0x444444}, 4);
  BindQuad(0, 2);
  FreePicture(2);
  Load(2, 1, 1, {0xFFFFFF}, 4);
  DrawQuad(0, 0, 0, 255);
  EXPECT_EQ(At(1, 1), 0x444444u);
  FreeAllPictures();
  DrawQuad(0, 5, 5, 255);
  EXPECT_EQ(At(5, 5), 0x111111u);
  ReleaseQuads();
  EXPECT_FALSE(QuadBound(0));
}

TEST_F(QuadsTest, QuadsDrawIntoTheCurrentTargetWhateverTheFocus) {
  Load(2, 1, 1, {0xABCDEF}, 4);
  BindQuad(0, 2);
  SetDisplayActive(false);
  ASSERT_TRUE(BeginBlending());
  DrawQuad(0, 7, 7, 255);
  EXPECT_EQ(BlendBuffer()[7 * kScreenWidth + 7], 0xABCDEFu);
  EXPECT_EQ(At(7, 7), 0u);
  ResetDrawingTarget();
  DrawQuad(0, 8, 8, 255);
  EXPECT_EQ(At(8, 8), 0xABCDEFu);
}

TEST_F(QuadsTest, BilinearFilteringBlendsNeighboursAndKeepsKeyedTexelsOut) {
  Load(2, 8, 6, Numbered(8, 6), 4);
  BindQuad(0, 2);
  SetQuadFiltering(1);
  EXPECT_TRUE(QuadFiltering());
  DrawQuad(0, 0, 0, 255);  // one texel per pixel: sample points at texel centres
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(x, y), Numbered(8, 6)[y * 8 + x]);

  // Two blue texels magnified eight times: a ramp from one to the other, ends held.
  Load(3, 2, 1, {0x000010, 0x000090}, 4);
  BindQuad(1, 3);
  SizeQuad(1, 16, 1);
  DrawQuad(1, 0, 10, 255);
  EXPECT_EQ(At(0, 10), 0x000010u);
  EXPECT_EQ(At(15, 10), 0x000090u);
  for (int x = 1; x < 16; ++x) EXPECT_GE(At(x, 10), At(x - 1, 10));
  EXPECT_EQ(At(8, 10), 0x000058u);  // sample 1/16 texel right of the middle: 0x10 + 0x80 * 9/16

  // Next to a keyed texel the colour stays, only the coverage drops.
  Load(4, 2, 1, {0x000000, 0x00FF00}, 4);
  BindQuad(2, 4);
  SizeQuad(2, 16, 1);
  DrawQuad(2, 0, 20, 255);
  for (int x = 0; x < 16; ++x) {
    const uint32_t p = At(x, 20);
    EXPECT_EQ(p & 0xFF00FFu, 0u) << x;
  }
  EXPECT_EQ(At(0, 20), 0u);
  EXPECT_EQ(At(15, 20), 0x00FF00u);
  SetQuadFiltering(0);
  EXPECT_FALSE(QuadFiltering());
}

}  // namespace

namespace {

TEST(QuadBlendTest, PackedBlendEqualsTheRoundedQuotientForEveryValue) {
  int wrong = 0;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t s = 0; s < 256; ++s) {
      for (uint32_t d = 0; d < 256; ++d) {
        const uint32_t want = (s * a + d * (255 - a) + 127) / 255;
        // Each channel in its own place, the others holding different values.
        const uint32_t got = BlendPixel(s << 16 | d << 8 | s, d << 16 | s << 8 | d, a);
        const uint32_t wantG = (d * a + s * (255 - a) + 127) / 255;
        wrong += got != (want << 16 | wantG << 8 | want);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
