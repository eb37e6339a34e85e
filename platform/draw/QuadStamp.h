// Quads drawn again and again in one shape (the eighteen stars of a burst differ only by whole
// pixels) are rasterized once into a stamp of their texels, which each drawing then lays down.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/QuadRaster.h"

// The shapes rasterized last, each with its picture, key and corners relative to the stamp's
// origin pixel, and the texels it shows, a run a row (kLeftOut where it shows none). A few are
// kept: the show's bursts draw three shapes in turn, frame after frame.
struct QuadStamp {
  QuadStamp();  // holds room for the largest stamps, so drawing never allocates

  struct Run {
    int row, column, count;  // pixels from the origin pixel
    int at;                  // first texel in texels
  };
  struct Shape {
    std::weak_ptr<const PictureData> picture;
    uint32_t key = 0;
    SnappedCorner corners[4] = {};
    bool valid = false;
    uint64_t used = 0;  // when it was last laid, to replace the one unused longest
    std::vector<Run> runs;
    std::vector<uint32_t> texels;
  };
  static constexpr int kShapes = 4;
  Shape shapes[kShapes];
  uint64_t clock = 0;
  std::vector<uint32_t> scratch;  // a target to rasterize into, untouched between stamps
  // The shape drawn last without a stamp: a stamp is made when the next quad has it too.
  std::weak_ptr<const PictureData> seenPicture;
  uint32_t seenKey = 0;
  SnappedCorner seenShape[4] = {};
  bool seen = false;
};

// Draws the quad as RasterQuad does, pixel for pixel, through the stamp where the quad is drawn
// with nearest texels, lies whole below and right of the target's top-left corner and is small;
// elsewhere straight through the rasterizer.
void DrawQuadStamped(const RasterCorner corners[4], const std::shared_ptr<PictureData>& picture, int alpha,
                     bool bilinear, uint32_t* target, QuadStamp& stamp);

// Stamps are used (the default); off, every quad is rasterized. Tests switch them to compare.
void UseQuadStamps(bool on);
