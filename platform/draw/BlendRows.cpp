// The blend table's columns as multiply-and-shift pairs, the plain mixing loop, and the choice of loop.
#include "platform/draw/BlendRows.h"

#include <algorithm>
#include <array>

#include "platform/draw/CanvasState.h"

namespace {

struct ShareTable {
  std::array<BlendShare, 256> shares;
  std::array<bool, 256> found;
  std::array<uint32_t, 256> scales;  // 0: none found
};

// min(255, share of x) equals min(255, T[x][j]) for every x, and no share passes 256 (so two of
// them add up within a signed 16-bit lane).
bool Fits(int j, uint32_t multiplier, int shift) {
  for (int x = 0; x < 256; ++x) {
    const uint32_t share = ((uint32_t(x << 8) * multiplier) >> 16) >> shift;
    if (share > 256) return false;
    if (std::min<uint32_t>(share, 255) != std::min<uint32_t>(BlendTableRow(x)[j], 255)) return false;
  }
  return true;
}

// T[x][j] = floor(256 x / D) with D = 65280 / (j + 1); the multiplier is about 2^(16 + shift) / D,
// the smallest shift that fits taken. Near the rounded quotient a neighbour may fit where it fails.
ShareTable FindShares() {
  ShareTable table{};
  for (int j = 0; j < 256; ++j) {
    const uint32_t divisor = 65280u / uint32_t(j + 1);
    for (int shift = 0; shift < 16 && !table.found[j]; ++shift) {
      const uint32_t nearest = ((uint32_t{1} << (16 + shift)) + divisor - 1) / divisor;
      for (uint32_t m = nearest > 2 ? nearest - 2 : 0; m <= nearest + 2 && m < 65536; ++m) {
        if (Fits(j, m, shift)) {
          table.shares[j] = BlendShare{static_cast<uint16_t>(m), shift};
          table.found[j] = true;
          break;
        }
      }
    }
  }
  return table;
}

// (x * scale) >> 24 against the column for every x, with no product reaching 2^32.
bool ScaleFits(int j, uint64_t scale) {
  for (uint64_t x = 0; x < 256; ++x) {
    if (x * scale >= (uint64_t{1} << 32)) return false;
    const uint64_t share = (x * scale) >> 24;
    if (std::min<uint64_t>(share, 255) != std::min<uint64_t>(BlendTableRow(int(x))[j], 255)) return false;
  }
  return true;
}

// T[x][j] = floor(256 x / D): the scale is about 2^32 / D. With x D below 2^24 the rounded-up
// quotient is exact; the last column (D = 255) takes the one below, whose only miss is T = 256.
void FindScales(ShareTable& table) {
  for (int j = 0; j < 256; ++j) {
    const uint64_t divisor = 65280u / uint32_t(j + 1);
    const uint64_t nearest = ((uint64_t{1} << 32) + divisor - 1) / divisor;
    table.scales[size_t(j)] = 0;
    for (uint64_t scale = nearest + 1; scale + 2 >= nearest && scale > 0; --scale) {
      if (ScaleFits(j, scale)) {
        table.scales[size_t(j)] = uint32_t(scale);
        break;
      }
    }
  }
}

const ShareTable& Shares() {
  static const ShareTable table = [] {
    ShareTable found = FindShares();
    FindScales(found);
    return found;
  }();
  return table;
}

// The definition: the table's two columns, looked up for each channel.
void MixRowsPlain(const uint32_t* src, int srcStride, const uint32_t* under, uint32_t* dst,
                  int dstStride, int width, int rows, int level) {
  uint16_t picture[256], target[256];
  for (int i = 0; i < 256; ++i) {
    picture[i] = BlendTableRow(i)[level];
    target[i] = BlendTableRow(i)[256 - level];
  }
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < width; ++i) {
      const uint32_t s = src[i];
      const uint32_t d = under[i];
      if (s == 0) {
        dst[i] = d;
        continue;
      }
      const uint32_t r = std::min(255u, uint32_t{picture[s >> 16 & 255]} + target[(d >> 16) & 255]);
      const uint32_t g = std::min(255u, uint32_t{picture[(s >> 8) & 255]} + target[(d >> 8) & 255]);
      const uint32_t b = std::min(255u, uint32_t{picture[s & 255]} + target[d & 255]);
      dst[i] = r << 16 | g << 8 | b;
    }
    src += srcStride;
    under += dstStride;
    dst += dstStride;
  }
}

}  // namespace

bool BlendShareOf(int j, BlendShare& share) {
  if (j < 0 || j > 255 || !Shares().found[size_t(j)]) return false;
  share = Shares().shares[size_t(j)];
  return true;
}

uint32_t BlendScaleOf(int j) { return j < 0 || j > 255 ? 0 : Shares().scales[size_t(j)]; }

void MixRows(VectorLevel vectors, const uint32_t* src, int srcStride, uint32_t* dst, int dstStride,
             int width, int rows, int level) {
  MixRowsOver(vectors, src, srcStride, dst, dst, dstStride, width, rows, level);
}

void MixRowsOver(VectorLevel vectors, const uint32_t* src, int srcStride, const uint32_t* under,
                 uint32_t* dst, int dstStride, int width, int rows, int level) {
  level = std::clamp(level, 1, 255);
  vectors = std::min(vectors, ProcessorVectorLevel());
  MixShares shares{};
  shares.pictureScale = BlendScaleOf(level);
  shares.targetScale = BlendScaleOf(256 - level);
  const bool arithmetic = BlendShareOf(level, shares.picture) &&
                          BlendShareOf(256 - level, shares.target) && shares.pictureScale != 0 &&
                          shares.targetScale != 0;
#if defined(__x86_64__)
  // Byte permutes (AVX-512 VBMI) look the table up no faster than AVX2 works it out.
  if (vectors >= VectorLevel::k256 && arithmetic) {
    MixRows256(src, srcStride, under, dst, dstStride, width, rows, shares);
    return;
  }
#endif
  if (vectors >= VectorLevel::k128 && arithmetic) {
    MixRows128(src, srcStride, under, dst, dstStride, width, rows, shares);
    return;
  }
  MixRowsPlain(src, srcStride, under, dst, dstStride, width, rows, level);
}
