// The frame's base: a clear or a full-width picture written out only when something needs its pixels.
#include <algorithm>
#include <cstring>

#include "platform/draw/CanvasState.h"

namespace {

// Writes the base's rows from..to (clipped to the rows it covers) into its target.
void WriteRows(const FrameBase& base, int from, int to) {
  from = std::max(from, base.top);
  to = std::min(to, base.bottom);
  if (from >= to) return;
  uint32_t* dst = base.target + size_t(from) * kScreenWidth;
  if (!base.picture) {
    const size_t count = size_t(to - from) * kScreenWidth;
    if (base.colour == 0) {
      std::memset(dst, 0, count * sizeof(uint32_t));  // black, the show's clear: a byte fill
    } else {
      std::fill(dst, dst + count, base.colour);
    }
    return;
  }
  const int width = base.picture->width;
  const uint32_t* src =
      base.picture->pixels.data() + size_t(base.srcY + from - base.top) * width + base.srcX;
  // The row's size is not a constant on purpose: a copy of known size is compiled into a string
  // move, several times slower here than the C library's copy.
  const size_t rowBytes = size_t(base.columns) * sizeof(uint32_t);
  if (width == base.columns) {  // a picture as wide as the screen: its rows lie end to end
    std::memcpy(dst, src, rowBytes * size_t(to - from));
    return;
  }
  for (int row = from; row < to; ++row, src += width, dst += kScreenWidth) {
    std::memcpy(dst, src, rowBytes);
  }
}

}  // namespace

void LayBaseColour(uint32_t colour) {
  CanvasState& canvas = Canvas();
  canvas.base = FrameBase{true, canvas.target, 0, kScreenHeight, colour, nullptr, 0, 0, kScreenWidth};
}

void LayBasePicture(const std::shared_ptr<PictureData>& picture, const ClipBox& box) {
  CanvasState& canvas = Canvas();
  const int top = box.dstY, bottom = box.dstY + box.height;
  if (canvas.base.pending) {
    WriteRows(canvas.base, 0, top);
    WriteRows(canvas.base, bottom, kScreenHeight);
  }
  canvas.base =
      FrameBase{true, canvas.target, top, bottom, 0, picture, box.srcX, box.srcY, box.width};
}

void WriteOutBase() {
  FrameBase& base = Canvas().base;
  if (!base.pending) return;
  WriteRows(base, 0, kScreenHeight);
  base = FrameBase{};
}

uint32_t* DrawingTarget() {
  WriteOutBase();
  return Canvas().target;
}
