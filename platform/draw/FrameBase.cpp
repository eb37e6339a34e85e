// The frame's base: a clear or a full-width picture written out only where something needs its pixels.
#include <algorithm>
#include <cstring>

#include "platform/draw/CanvasState.h"

namespace {

// The picture's pixels on one row the base covers.
const uint32_t* SourceRow(const FrameBase& base, int row) {
  return base.picture->pixels.data() + size_t(base.srcY + row - base.top) * base.picture->width +
         base.srcX;
}

// Writes the base's rows from..to - 1, all covered by it, into its target.
void WriteRun(const FrameBase& base, int from, int to) {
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
  const uint32_t* src = SourceRow(base, from);
  // The row's size is not a constant on purpose: a copy of known size is compiled into a string
  // move, several times slower here than the C library's copy.
  const size_t rowBytes = size_t(base.columns) * sizeof(uint32_t);
  if (base.picture->width == base.columns) {  // a picture as wide as the screen: rows end to end
    std::memcpy(dst, src, rowBytes * size_t(to - from));
    return;
  }
  for (int row = from; row < to; ++row, src += base.picture->width, dst += kScreenWidth) {
    std::memcpy(dst, src, rowBytes);
  }
}

// Writes the base's rows from..to - 1 that it covers and that are not written yet.
void WriteRows(FrameBase& base, int from, int to) {
  to = std::min(to, base.bottom);
  for (int row = std::max(from, base.top); row < to;) {
    if (base.written[row]) {
      ++row;
      continue;
    }
    int end = row + 1;
    while (end < to && !base.written[end]) ++end;
    WriteRun(base, row, end);
    for (int r = row; r < end; ++r) base.written.set(size_t(r));
    row = end;
  }
}

// A base laid on another buffer than the target is written out before a new one is laid.
void WriteOutBaseElsewhere() {
  const CanvasState& canvas = Canvas();
  if (canvas.base.pending && canvas.base.target != canvas.target) WriteOutBase();
}

}  // namespace

void LayBaseColour(uint32_t colour) {
  WriteOutBaseElsewhere();
  CanvasState& canvas = Canvas();
  canvas.base = FrameBase{true, canvas.target, 0, kScreenHeight, {}, colour, nullptr, 0, 0,
                          kScreenWidth};
}

void LayBasePicture(const std::shared_ptr<PictureData>& picture, const ClipBox& box) {
  WriteOutBaseElsewhere();
  CanvasState& canvas = Canvas();
  const int top = box.dstY, bottom = box.dstY + box.height;
  if (canvas.base.pending) {
    WriteRows(canvas.base, 0, top);
    WriteRows(canvas.base, bottom, kScreenHeight);
  }
  canvas.base = FrameBase{true,     canvas.target, top,      bottom,   {},       0,
                          picture,  box.srcX,      box.srcY, box.width};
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

uint32_t* DrawingTargetRows(int top, int bottom) {
  CanvasState& canvas = Canvas();
  if (canvas.base.pending) {
    if (canvas.base.target != canvas.target) {
      WriteOutBase();
    } else {
      WriteRows(canvas.base, std::max(top, 0), std::min(bottom, kScreenHeight));
    }
  }
  return canvas.target;
}

const FrameRows& ShownRows() {
  CanvasState& canvas = Canvas();
  const uint32_t* back = canvas.backBuffer.data();
  FrameRows& rows = canvas.shown;
  for (int y = 0; y < kScreenHeight; ++y) rows.row[y] = back + size_t(y) * kScreenWidth;
  const FrameBase& base = canvas.base;
  if (!base.pending || base.target != back) return rows;
  const uint32_t* colour = nullptr;
  if (!base.picture) {
    canvas.colourRow.assign(kScreenWidth, base.colour);
    colour = canvas.colourRow.data();
  }
  for (int y = base.top; y < base.bottom; ++y) {
    if (!base.written[size_t(y)]) rows.row[y] = base.picture ? SourceRow(base, y) : colour;
  }
  return rows;
}

const uint32_t* GatherRows(const FrameRows& frame, std::vector<uint32_t>& scratch) {
  scratch.resize(size_t(kScreenWidth) * kScreenHeight);
  for (int y = 0; y < kScreenHeight;) {
    int end = y + 1;
    while (end < kScreenHeight && frame.row[end] == frame.row[end - 1] + kScreenWidth) ++end;
    if (y == 0 && end == kScreenHeight) return frame.row[0];  // the rows lie end to end already
    std::memcpy(scratch.data() + size_t(y) * kScreenWidth, frame.row[y],
                size_t(end - y) * kScreenWidth * sizeof(uint32_t));
    y = end;
  }
  return scratch.data();
}
