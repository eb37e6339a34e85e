// Drawing one textured quad in software: two triangles, exact coverage, nearest or bilinear texels.
#pragma once
#include <cstdint>

#include "platform/draw/CanvasState.h"

// A corner on the screen: position in pixels, texture position as a fraction of the picture.
struct RasterCorner {
  float x, y;  // pixels, corner of the pixel grid at whole numbers (pixel centres at +0.5)
  float u, v;  // 0..1 across the picture's width and height
};

// A corner on the rasterizer's grid: position in 1/16 pixel, texture position in whole texels.
struct SnappedCorner {
  int64_t x, y;
  int64_t u, v;
};
// The corners as RasterQuad snaps them; false when any is out of range (nothing is drawn then).
bool SnapQuad(const RasterCorner corners[4], const PictureData& picture, SnappedCorner out[4]);
// Where a quad drawn with nearest texels reads the pixels it draws over, and what it notes:
// under[y] is the row read under row y (at column 0), null where it is the target's own row;
// pieces gets each triangle's columns on each row.
struct QuadUnder {
  const uint32_t* const* under;
  RowPieces* pieces;
  const uint32_t* keyedRow = nullptr;  // an under row every pixel of which is the key's colour
};
// RasterQuad's drawing once the corners are snapped.
void RasterSnappedQuad(const SnappedCorner v[4], const PictureData& picture, int alpha, bool bilinear,
                       uint32_t* target, const QuadUnder* under = nullptr);
// False for a quad folded over its diagonal (top-left and bottom-right corners on one side of
// it), whose triangles overlap: some pixels are drawn twice.
bool QuadLiesFlat(const SnappedCorner v[4]);

// Draws the quad whose corners are given top-left, top-right, bottom-left, bottom-right as the
// triangles (TL, TR, BL) and (TR, BR, BL) onto a 640 x 480 target. Texels equal to the picture's
// key are left out; the rest is blended with opacity alpha / 255 (alpha 0..255). Pixels whose centre
// lies exactly on an edge belong to the triangle on the edge's right or lower side (top-left rule),
// so the shared diagonal is drawn once. Corners more than 65,536 pixels from the origin, or not
// finite, draw nothing.
void RasterQuad(const RasterCorner corners[4], const PictureData& picture, int alpha, bool bilinear,
                uint32_t* target);

// Nearest-texel spans go four or eight pixels at a time where the processor allows (the default);
// off, every span takes the plain loop. All draw the same pixels; tests switch to compare them.
void UseWideQuadSpans(bool on);

// The blend of one pixel, each channel (src * a + dst * (255 - a) + 127) / 255, the nearest
// integer. Red and blue travel together in two 16-bit lanes; (t + (t >> 8)) >> 8 with t = x + 128
// is that quotient for every x up to 255 * 255.
inline uint32_t BlendPixel(uint32_t src, uint32_t dst, uint32_t a) {
  const uint32_t na = 255 - a;
  uint32_t rb = (src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = (src & 0x00FF00u) * a + (dst & 0x00FF00u) * na + 0x00008000u;
  g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
  return rb | g;
}
