// Quads laid down through stamps against the same quads rasterized one by one: every pixel equal,
// for shapes drawn again and again at whole-pixel steps (as the stars of a burst are), cut at any
// side of the target, folded, large, keyed around, at any opacity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/draw/QuadRaster.h"
#include "platform/draw/QuadStamp.h"
#include "platform/Presentation.h"

namespace {

std::shared_ptr<PictureData> StarLikePicture(std::mt19937& random) {
  auto picture = std::make_shared<PictureData>();
  picture->width = 8 + int(random() % 60);
  picture->height = 8 + int(random() % 60);
  picture->key = 0;
  picture->pixels.resize(size_t(picture->width) * picture->height);
  const double cx = picture->width / 2.0, cy = picture->height / 2.0;
  for (int y = 0; y < picture->height; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      // A keyed surround with a few keyed texels inside, as the stars have.
      const bool inside = std::hypot(x - cx, y - cy) < std::min(cx, cy) * 0.7 && random() % 5 != 0;
      picture->pixels[size_t(y) * picture->width + x] = inside ? (random() & 0xFFFFFFu) | 1u : 0u;
    }
  }
  return picture;
}

TEST(QuadStamp, EveryPixelAsTheRasterizerDrawsIt) {
  std::mt19937 random(7);
  std::vector<uint32_t> stamped(size_t(kScreenWidth) * kScreenHeight), straight(stamped.size());
  for (uint32_t& p : stamped) p = random() & 0xFFFFFFu;
  straight = stamped;
  const std::vector<uint32_t> before = stamped;
  QuadStamp stamp;
  for (int shape = 0; shape < 150; ++shape) {
    const std::shared_ptr<PictureData> picture = StarLikePicture(random);
    // A turned square (now and then a folded or a large quad) with corners on any fraction of a pixel.
    const float edge = shape % 25 == 0 ? 300.0f : float(2 + random() % 70);
    const float turn = float(random() % 6283) / 1000.0f;
    RasterCorner corners[4];
    for (int k = 0; k < 4; ++k) {
      const float angle = turn + 1.575f * float(k == 0 ? 0 : k == 1 ? 1 : k == 2 ? 3 : 2);
      corners[k] = RasterCorner{edge / 2 * std::cos(angle), edge / 2 * std::sin(angle), float(k % 2), float(k / 2)};
    }
    if (shape % 10 == 3) std::swap(corners[0], corners[3]);  // folded over its diagonal
    const int alpha = shape % 4 == 0 ? 255 : 1 + int(random() % 255);
    // Drawn several times at whole-pixel places, some cut at the target's sides.
    for (int again = 0; again < 6; ++again) {
      const float x = float(int(random() % 760) - 60), y = float(int(random() % 600) - 60);
      RasterCorner placed[4];
      for (int k = 0; k < 4; ++k) placed[k] = {corners[k].x + x, corners[k].y + y, corners[k].u, corners[k].v};
      DrawQuadStamped(placed, picture, alpha, false, stamped.data(), stamp);
      RasterQuad(placed, *picture, alpha, false, straight.data());
      ASSERT_EQ(stamped, straight) << "shape " << shape << ", drawing " << again;
    }
  }
  int changed = 0;
  for (size_t i = 0; i < stamped.size(); ++i) changed += stamped[i] != before[i];
  EXPECT_GT(changed, 20000);
  // The stamp was used: it holds shapes.
  EXPECT_TRUE(stamp.shapes[0].valid);
}

// Shapes taken in turn, more of them than the stamp keeps, drawn twice each time (as the bursts'
// stars are, three shapes a frame): the shapes kept are laid again, the others replaced, and a
// picture whose key changed is never laid through its old stamp.
TEST(QuadStamp, ShapesTakenInTurnAreKeptAndReplaced) {
  std::mt19937 random(3);
  std::vector<uint32_t> stamped(size_t(kScreenWidth) * kScreenHeight), straight(stamped.size());
  for (uint32_t& p : stamped) p = random() & 0xFFFFFFu;
  straight = stamped;
  QuadStamp stamp;
  constexpr int kShapes = QuadStamp::kShapes + 2;
  std::vector<std::shared_ptr<PictureData>> pictures;
  std::vector<float> edges;
  for (int n = 0; n < kShapes; ++n) {
    pictures.push_back(StarLikePicture(random));
    edges.push_back(float(4 + 9 * n));
  }
  for (int round = 0; round < 8; ++round) {
    if (round == 2) {  // a texel in the middle of one picture becomes its key
      PictureData& changed = *pictures[1];
      changed.key = changed.pixels[size_t(changed.width) * (changed.height / 2) + changed.width / 2];
    }
    const int shapes = round < 4 ? QuadStamp::kShapes : kShapes;  // all kept, then too many
    for (int n = 0; n < shapes; ++n) {
      for (int again = 0; again < 2; ++again) {
        const float x = float(int(random() % 600)), y = float(int(random() % 440));
        const float e = edges[size_t(n)];
        const RasterCorner placed[4] = {{x, y, 0, 0}, {x + e, y, 1, 0}, {x, y + e, 0, 1}, {x + e, y + e, 1, 1}};
        const int alpha = 1 + int(random() % 255);
        DrawQuadStamped(placed, pictures[size_t(n)], alpha, false, stamped.data(), stamp);
        RasterQuad(placed, *pictures[size_t(n)], alpha, false, straight.data());
        ASSERT_EQ(stamped, straight) << "round " << round << ", shape " << n << ", drawing " << again;
      }
    }
  }
}

}  // namespace
