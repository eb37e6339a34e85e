// Nearest-neighbour enlargement by whole pixels (every source pixel a square block, so pixel art
// stays sharp), then RGB to BT.601 limited-range YUV in 16.16 fixed point. The loops are plain
// so the compiler vectorises them (the file is built with -O3); this runs for every frame of an
// export.
#include "tools/render/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>

namespace {

// BT.601 weights scaled to the limited range (219 luma steps, 224 chroma steps over 255), times
// 65,536. The chroma rows sum to zero, so grey stays at 128.
constexpr int32_t kYR = 16829, kYG = 33039, kYB = 6416;
constexpr int32_t kUR = -9714, kUG = -19070, kUB = 28784;
constexpr int32_t kVR = 28784, kVG = -24103, kVB = -4681;

inline int32_t Red(uint32_t p) { return static_cast<int32_t>((p >> 16) & 0xFF); }
inline int32_t Green(uint32_t p) { return static_cast<int32_t>((p >> 8) & 0xFF); }
inline int32_t Blue(uint32_t p) { return static_cast<int32_t>(p & 0xFF); }

#define GIFT_INLINE inline __attribute__((always_inline))

GIFT_INLINE void LumaRow(const uint32_t* row, int width, uint8_t* luma) {
  for (int x = 0; x < width; ++x) {
    const uint32_t p = row[x];
    const int32_t y = kYR * Red(p) + kYG * Green(p) + kYB * Blue(p) + (16 << 16) + (1 << 15);
    luma[x] = static_cast<uint8_t>(y >> 16);
  }
}

GIFT_INLINE void RowPair(const uint32_t* top, const uint32_t* bottom, int width, uint8_t* lumaTop,
                         uint8_t* lumaBottom, uint8_t* cb, uint8_t* cr) {
  LumaRow(top, width, lumaTop);
  LumaRow(bottom, width, lumaBottom);
  for (int x = 0; x < width / 2; ++x) {
    const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
    // Sums of four: the weights' scale grows by 4, so the shift by 2.
    const int32_t r = Red(a) + Red(b) + Red(c) + Red(d);
    const int32_t g = Green(a) + Green(b) + Green(c) + Green(d);
    const int32_t bl = Blue(a) + Blue(b) + Blue(c) + Blue(d);
    const int32_t u = kUR * r + kUG * g + kUB * bl + (128 << 18) + (1 << 17);
    const int32_t v = kVR * r + kVG * g + kVB * bl + (128 << 18) + (1 << 17);
    cb[x] = static_cast<uint8_t>(u >> 18);
    cr[x] = static_cast<uint8_t>(v >> 18);
  }
}

// The same loops for processors with AVX2: eight pixels a step instead of four.
__attribute__((target("avx2"))) void RowPairWide(const uint32_t* top, const uint32_t* bottom, int width,
                                                 uint8_t* lumaTop, uint8_t* lumaBottom, uint8_t* cb,
                                                 uint8_t* cr) {
  RowPair(top, bottom, width, lumaTop, lumaBottom, cb, cr);
}

void RowPairPlain(const uint32_t* top, const uint32_t* bottom, int width, uint8_t* lumaTop,
                  uint8_t* lumaBottom, uint8_t* cb, uint8_t* cr) {
  RowPair(top, bottom, width, lumaTop, lumaBottom, cb, cr);
}

}  // namespace

void ConvertRowPair(const uint32_t* top, const uint32_t* bottom, int width, uint8_t* lumaTop,
                    uint8_t* lumaBottom, uint8_t* cb, uint8_t* cr) {
  static const bool wide = __builtin_cpu_supports("avx2");
  (wide ? RowPairWide : RowPairPlain)(top, bottom, width, lumaTop, lumaBottom, cb, cr);
}

void FrameConverter::Open(int width, int height, int scale) {
  width_ = width;
  height_ = height;
  scale_ = scale;
  if (scale_ > 1) enlarged.assign(static_cast<size_t>(PictureWidth()) * PictureHeight(), 0);
}

void FrameConverter::Convert(const uint32_t* pixels, AVFrame* picture) {
  const uint32_t* source = pixels;
  const int wide = PictureWidth();
  if (scale_ > 1) {
    for (int y = 0; y < height_; ++y) {
      uint32_t* row = enlarged.data() + static_cast<size_t>(y) * scale_ * wide;
      const uint32_t* from = pixels + static_cast<size_t>(y) * width_;
      for (int x = 0; x < width_; ++x) std::fill_n(row + x * scale_, scale_, from[x]);
      for (int copy = 1; copy < scale_; ++copy) std::copy_n(row, wide, row + copy * wide);
    }
    source = enlarged.data();
  }
  for (int y = 0; y + 1 < PictureHeight(); y += 2) {
    const uint32_t* top = source + static_cast<size_t>(y) * wide;
    ConvertRowPair(top, top + wide, wide, picture->data[0] + static_cast<ptrdiff_t>(y) * picture->linesize[0],
                   picture->data[0] + static_cast<ptrdiff_t>(y + 1) * picture->linesize[0],
                   picture->data[1] + static_cast<ptrdiff_t>(y / 2) * picture->linesize[1],
                   picture->data[2] + static_cast<ptrdiff_t>(y / 2) * picture->linesize[2]);
  }
}
