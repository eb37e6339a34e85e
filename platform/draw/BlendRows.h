// Mixing rows of a picture into the blend buffer at a level, with one loop per vector level.
#pragma once
#include <cstdint>

#include "platform/draw/VectorLevel.h"

// One column j of the blend table as a multiply and a shift: for every x of 0..255,
// min(255, T[x][j]) = min(255, ((((x << 8) * multiplier) >> 16) >> shift)), and the right side
// never passes 256. Vector loops work the table out with it instead of looking entries up.
struct BlendShare {
  uint16_t multiplier;
  int shift;  // 0..15
};
// The pair of column j (0..255), found once and checked against every entry of the column; false
// when no pair fits (no column of this table lacks one; the plain loop would serve then).
bool BlendShareOf(int j, BlendShare& share);
// Column j (0..255) as one 32-bit multiply and a fixed shift: min(255, T[x][j]) =
// min(255, (x * scale) >> 24) for every x of 0..255, and x * scale stays below 2^32; found once
// and checked against every entry. 0 when none fits (no column of this table lacks one).
uint32_t BlendScaleOf(int j);

// Each channel of each target pixel becomes min(255, T[picture][level] + T[target][256 - level]);
// pure black picture pixels leave the target as it is. level 1..255; rows of width pixels, src and
// dst advancing srcStride and dstStride pixels a row. `vectors` picks the loop: at most the
// processor's level (DrawingVectorLevel() in the show; tests compare every level).
void MixRows(VectorLevel vectors, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
             int width, int rows, int level);
// The same mix read from under and written to dst, both dstStride pixels a row (under may be dst):
// black picture pixels copy the pixel under them.
void MixRowsOver(VectorLevel vectors, const uint32_t* src, int srcStride, const uint32_t* under,
                 uint32_t* dst, int dstStride, int width, int rows, int level);

// The loops behind MixRows, for the levels this build has.
struct MixShares {
  BlendShare picture;  // column level
  BlendShare target;   // column 256 - level
  uint32_t pictureScale = 0, targetScale = 0;  // the same columns for BlendScaleOf's form
};
void MixRows128(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                int dstStride, int width, int rows, MixShares shares);
void MixRows256(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                int dstStride, int width, int rows, MixShares shares);
// One pixel by the shares: what the vector loops do for the pixels after their last full vector.
inline uint32_t MixPixel(uint32_t s, uint32_t d, MixShares k) {
  uint32_t out = 0;
  for (int at = 0; at < 24; at += 8) {
    const uint32_t p = (((((s >> at) & 255) << 8) * k.picture.multiplier) >> 16) >> k.picture.shift;
    const uint32_t t = (((((d >> at) & 255) << 8) * k.target.multiplier) >> 16) >> k.target.shift;
    out |= (p + t < 255 ? p + t : 255) << at;
  }
  return out;
}
