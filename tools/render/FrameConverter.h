// Shown frames (XRGB, 0x00RRGGBB) to video pictures: enlarged by whole pixels, then turned into
// YUV 4:2:0 with BT.601 limited-range levels, as SD video is tagged. Each chroma sample is the
// mean of its 2 x 2 pixels (centre siting).
#pragma once
#include <cstdint>
#include <vector>

struct AVFrame;

class FrameConverter {
 public:
  // width x height source pixels, each becoming scale x scale picture pixels.
  void Open(int width, int height, int scale);
  // Writes the picture of pixels (width x height, rows packed) into picture, a writable YUV420P
  // frame of the enlarged size.
  void Convert(const uint32_t* pixels, AVFrame* picture);

  int PictureWidth() const { return width_ * scale_; }
  int PictureHeight() const { return height_ * scale_; }

 private:
  int width_ = 0;                  // source size, pixels
  int height_ = 0;
  int scale_ = 1;                  // picture pixels per source pixel, across and down
  std::vector<uint32_t> enlarged;  // the source enlarged, when scale_ > 1
};

// One row pair of the conversion: rows `top` and `bottom` of `width` pixels (width even) give
// two rows of luma and one of each chroma plane (width / 2 samples).
void ConvertRowPair(const uint32_t* top, const uint32_t* bottom, int width, uint8_t* lumaTop,
                    uint8_t* lumaBottom, uint8_t* cb, uint8_t* cr);
