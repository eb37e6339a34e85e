// Photos into pictures: every EXIF orientation turned upright, the orientation read from a real
// JPEG, resampling that keeps flat areas and ramps, cover and contain fitting without distortion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "tests/tools/PhotoFixtures.h"
#include "tools/content/kit/PhotoFitting.h"
#include "tools/content/writers/PictureWriter.h"

namespace {

using testsupport::TempFolder;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// 3 x 2 with distinct corners: red top-left, green top-right, blue bottom-left, white elsewhere.
Artwork Corners() {
  Artwork a = MakeArtwork(3, 2, {255, 255, 255});
  a.pixels = {kRed, kWhite, kGreen, kBlue, kWhite, kWhite};
  return a;
}

uint32_t At(const Artwork& a, int x, int y) { return a.pixels[static_cast<size_t>(y) * a.width + x]; }

struct OrientationCase {
  int orientation;
  int width, height;                    // upright size
  uint32_t topLeft, topRight, bottomLeft;  // upright corners
};

// What a viewer shows for each EXIF orientation of the stored 3 x 2 picture.
const OrientationCase kOrientations[] = {
    {1, 3, 2, kRed, kGreen, kBlue},    {2, 3, 2, kGreen, kRed, kWhite},
    {3, 3, 2, kWhite, kBlue, kGreen},  {4, 3, 2, kBlue, kWhite, kRed},
    {5, 2, 3, kRed, kBlue, kGreen},    {6, 2, 3, kBlue, kRed, kWhite},
    {7, 2, 3, kWhite, kGreen, kBlue},  {8, 2, 3, kGreen, kWhite, kRed},
};

TEST(PhotoFitting, EveryOrientationTurnsUpright) {
  for (const OrientationCase& c : kOrientations) {
    const Artwork up = Upright(Corners(), c.orientation);
    ASSERT_EQ(up.width, c.width) << c.orientation;
    ASSERT_EQ(up.height, c.height) << c.orientation;
    EXPECT_EQ(At(up, 0, 0), c.topLeft) << "orientation " << c.orientation;
    EXPECT_EQ(At(up, up.width - 1, 0), c.topRight) << "orientation " << c.orientation;
    EXPECT_EQ(At(up, 0, up.height - 1), c.bottomLeft) << "orientation " << c.orientation;
  }
}

TEST(PhotoFitting, ReadsTheOrientationOfACameraJpeg) {
  TempFolder folder;
  // 64 x 32: left half red, right half blue.
  Artwork art = MakeArtwork(64, 32, {0, 0, 255});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) SetPixel(art, x, y, {255, 0, 0});
  for (bool bigEndian : {false, true}) {
    const std::vector<uint8_t> jpeg = JpegWithOrientation(art, 6, bigEndian);
    EXPECT_EQ(PhotoOrientation(jpeg), 6);
    folder.Write("photo.jpg", jpeg);
    Artwork photo;
    std::string error;
    ASSERT_TRUE(ReadPhoto(folder.PathOf("photo.jpg"), photo, error)) << error;
    ASSERT_EQ(photo.width, 32);
    ASSERT_EQ(photo.height, 64);
    // Turned a quarter clockwise: the red left half is now on top.
    EXPECT_GT(UnpackColour(At(photo, 16, 8)).r, 200);
    EXPECT_GT(UnpackColour(At(photo, 16, 56)).b, 200);
  }
  EXPECT_EQ(PhotoOrientation(EncodeJpeg(art)), 1) << "no EXIF block";
  EXPECT_EQ(PhotoOrientation(JpegWithOrientation(art, 9, false)), 1) << "no such orientation";
  folder.WriteText("notes.jpg", "not a photo");
  Artwork photo;
  std::string error;
  EXPECT_FALSE(ReadPhoto(folder.PathOf("notes.jpg"), photo, error));
  EXPECT_FALSE(error.empty());
}

TEST(PhotoFitting, ResamplingKeepsFlatColoursAndRamps) {
  const Artwork flat = MakeArtwork(997, 613, {128, 64, 200});
  for (auto [w, h] : {std::pair{640, 480}, std::pair{37, 11}, std::pair{2000, 1300}}) {
    const Artwork out = Resample(flat, w, h);
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    for (uint32_t p : out.pixels) ASSERT_EQ(p, 0x8040C8u) << w << " x " << h;
  }
  // A horizontal ramp from 0 to 255 over 1200 pixels, shrunk to 300: each pixel stays within two
  // levels of the ramp's value at its centre, edges included.
  Artwork ramp = MakeArtwork(1200, 40, {});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 1200; ++x) {
      const float v = 255.0f * (x + 0.5f) / 1200.0f;
      SetPixel(ramp, x, y, {v, v, v});
    }
  const Artwork small = Resample(ramp, 300, 10);
  for (int x = 0; x < 300; ++x) {
    const float expected = 255.0f * (x + 0.5f) / 300.0f;
    EXPECT_NEAR(UnpackColour(At(small, x, 5)).g, expected, 2.0f) << "x " << x;
  }
}

TEST(PhotoFitting, CoverCropsTheSidesAndContainKeepsThemOnABlurredFill) {
  // 1000 x 500 (2:1): red 100-pixel bands at both sides, green between.
  Artwork wide = MakeArtwork(1000, 500, {0, 255, 0});
  for (int y = 0; y < 500; ++y)
    for (int x : {0, 900})
      for (int i = 0; i < 100; ++i) SetPixel(wide, x + i, y, {255, 0, 0});
  const Artwork cover = FitPhoto(wide, 640, 480, PhotoFit::cover);
  ASSERT_EQ(cover.width, 640);
  ASSERT_EQ(cover.height, 480);
  // The covering crop is 667 x 500 from the middle: no red at the edges.
  for (int y : {0, 240, 479})
    for (int x : {0, 639}) EXPECT_LT(UnpackColour(At(cover, x, y)).r, 8) << x << "," << y;

  const Artwork contain = FitPhoto(wide, 640, 480, PhotoFit::contain);
  ASSERT_EQ(contain.width, 640);
  ASSERT_EQ(contain.height, 480);
  // The whole photo, 640 x 320 in the middle rows: red at both edges of row 240.
  EXPECT_GT(UnpackColour(At(contain, 1, 240)).r, 240);
  EXPECT_GT(UnpackColour(At(contain, 638, 240)).r, 240);
  EXPECT_GT(UnpackColour(At(contain, 320, 240)).g, 240);
  // Above and below it the fill: dimmed, neither black nor full colour.
  const Colour fill = UnpackColour(At(contain, 320, 20));
  EXPECT_GT(fill.g, 60);
  EXPECT_LT(fill.g, 200);
}

}  // namespace
