// Vector quad spans (four and eight at a time) against the plain loop: single spans of every length
// and whole random quads.
#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "canvas_fixture.h"
#include "platform/draw/QuadRaster.h"
#include "platform/draw/QuadSpans.h"
#include "platform/draw/VectorLevel.h"

using namespace canvas_fixture;

namespace {

// Random texels with about a third of them the key.
std::vector<uint32_t> RandomTexels(std::mt19937& random, int w, int h, uint32_t key) {
  std::vector<uint32_t> texels(size_t(w) * h);
  for (uint32_t& t : texels) t = random() % 3 == 0 ? key : random() & 0xFFFFFFu;
  return texels;
}

class QuadSpansTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    UseWideQuadSpans(true);
    if (!WideSpansSupported()) GTEST_SKIP() << "no AVX2 on this processor";
  }
  void TearDown() override { UseWideQuadSpans(true); }
};

// Every length up to four eights in one batch, steps forward and back, small and steep, along a
// texel row and across rows, positions running off both sides of the picture, opaque and
// translucent, over a frame with a set top byte; in a picture narrower than the wide loop's row
// windows, in one wider, and in one a single row high (no row below to read).
TEST_F(QuadSpansTest, WideSpansMatchThePlainLoopPixelForPixel) {
  std::mt19937 random(11);
  const int64_t one = int64_t{1} << 32;
  const int64_t stepsU[] = {0,      one / 3, -one / 7,    2 * one + 5,     -3 * one,
                            one - 1, 1,      one + one / 4, -2 * one / 3 - 7, one / 2 + 3};
  constexpr int kRow = 48;  // each span in a row of its own, with room on both sides
  int compared = 0;
  for (const auto& [w, h] : {std::pair{13, 9}, std::pair{37, 20}, std::pair{40, 1}}) {
    const std::vector<uint32_t> texels = RandomTexels(random, w, h, 0x00123456u);
    const TexelSource source{texels.data(), w, h, 0x00123456u};
    for (int64_t du : stepsU) {
      for (const int64_t dv : {-du / 2 + one / 5, int64_t{0}, -one / 9}) {
        for (uint32_t alpha : {255u, 1u, 128u, 254u}) {
          SpanSteps steps;
          MakeSpanSteps(du, dv, steps);
          std::vector<uint32_t> plain(32 * kRow), wide, four;
          for (uint32_t& p : plain) p = random();
          wide = plain;
          four = plain;
          SpanStart plainSpans[32], wideSpans[32], fourSpans[32];
          for (int count = 1; count <= 32; ++count) {
            const int64_t u = int64_t(random() % (w + 7)) * one - 3 * one + (random() & 0xFFFFFFFFu);
            const int64_t v = int64_t(random() % (h + 3)) * one - 2 * one + (random() & 0xFFFFFFFFu);
            const size_t at = size_t(count - 1) * kRow + 5;
            plainSpans[count - 1] = SpanStart{plain.data() + at, count, u, v, nullptr, false};
            wideSpans[count - 1] = SpanStart{wide.data() + at, count, u, v, nullptr, false};
            fourSpans[count - 1] = SpanStart{four.data() + at, count, u, v, nullptr, false};
          }
          NearestSpansPlain(source, steps, plainSpans, 32, alpha);
          NearestSpansWide(source, steps, wideSpans, 32, alpha);
          NearestSpans128(source, steps, fourSpans, 32, alpha);
          for (int count = 1; count <= 32; ++count) {
            const size_t row = size_t(count - 1) * kRow;
            for (const auto* other : {&wide, &four}) {
              ASSERT_TRUE(std::equal(plain.begin() + row, plain.begin() + row + kRow,
                                     other->begin() + row))
                  << (other == &wide ? "eight" : "four") << " at a time, " << w << " x " << h
                  << " count " << count << " du " << du << " dv " << dv << " alpha " << alpha;
            }
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_EQ(compared, 3 * 10 * 3 * 4 * 32);
}

// Random quads of every shape the show makes, and steeper ones, turned to every angle and placed
// partly off screen, drawn both ways over the same busy frame.
TEST_F(QuadSpansTest, RandomQuadsDrawTheSameFramesBothWays) {
  std::mt19937 random(5);
  const int sizes[][2] = {{64, 64}, {7, 5}, {1, 1}, {256, 3}};
  for (int n = 0; n < 4; ++n) {
    const int w = sizes[n][0], h = sizes[n][1];
    Load(10 + n, w, h, RandomTexels(random, w, h, 0), 4);
    BindQuad(n, 10 + n);
  }
  std::vector<uint32_t> frame(size_t(kScreenWidth) * kScreenHeight);
  for (uint32_t& p : frame) p = random() & 0xFFFFFFu;
  std::vector<uint32_t> plain;
  int differing = 0;
  for (int round = 0; round < 400; ++round) {
    const int quad = round % 4;
    const int w = 1 + int(random() % (round % 10 == 0 ? 700 : 90));
    const int h = round % 3 == 0 ? w : 1 + int(random() % 90);
    const int angle = int(random() % 400) - 20;
    const int x = int(random() % 760) - 60 - w / 2, y = int(random() % 600) - 60 - h / 2;
    const int alpha = round % 5 == 0 ? 255 : int(random() % 256);
    SizeQuad(quad, w, h);
    if (round % 4 != 1) TurnQuad(quad, angle, 0);
    std::memcpy(BackBuffer(), frame.data(), frame.size() * 4);
    UseWideQuadSpans(false);
    DrawQuad(quad, x, y, alpha);
    plain.assign(BackBuffer(), BackBuffer() + frame.size());
    UseWideQuadSpans(true);
    for (const VectorLevel vectors : {VectorLevel::k128, VectorLevel::k256}) {
      std::memcpy(BackBuffer(), frame.data(), frame.size() * 4);
      HoldVectorLevel(vectors);
      DrawQuad(quad, x, y, alpha);
      HoldVectorLevel(VectorLevel::k512);
      for (size_t i = 0; i < frame.size(); ++i) differing += BackBuffer()[i] != plain[i];
      ASSERT_EQ(differing, 0) << "vector level " << int(vectors) << ", quad " << quad << " " << w
                              << " x " << h << " turned " << angle << " at " << x << ", " << y
                              << " alpha " << alpha;
    }
    // Keep some of what was drawn, so later quads land on blended pixels too.
    if (round % 7 == 0) frame = plain;
  }
}

// The stamps' runs: every length up to a few eights, at odd offsets, some texels left out, against
// the pixel blend.
TEST_F(QuadSpansTest, StampRunsMatchThePixelBlend) {
  std::mt19937 random(11);
  std::vector<uint32_t> src(64), under(64), want(64), got(64);
  for (const uint32_t alpha : {1u, 77u, 128u, 254u, 255u}) {
    for (int count = 0; count <= 40; ++count) {
      for (uint32_t& p : src) p = random() % 4 == 0 ? kLeftOut : random() & 0xFFFFFFu;
      for (uint32_t& p : under) p = random() & 0xFFFFFFu;
      want = under;
      for (int i = 0; i < count; ++i) {
        const uint32_t t = src[3 + i];
        if (t != kLeftOut) want[3 + i] = alpha == 255 ? t : BlendPixel(t, under[3 + i], alpha);
      }
      for (const auto run : {LayRun128, LayRunWide}) {
        got = under;
        run(src.data() + 3, got.data() + 3, count, alpha);
        ASSERT_EQ(got, want) << (run == LayRun128 ? "four" : "eight") << " at a time, " << count
                             << " pixels, alpha " << alpha;
      }
    }
  }
}

}  // namespace
