// The frame's base: a clear or a full-width picture written out only where something needs its pixels.
#include <algorithm>
#include <cstring>

#include "platform/draw/CanvasState.h"

namespace {

// The source's pixels on one row the base covers.
const uint32_t* SourceRow(const FrameBase& base, int row) {
  return base.source + size_t(row - base.top) * size_t(base.stride);
}

// Writes the base's rows from..to - 1, all covered by it, into its target.
void WriteRun(const FrameBase& base, int from, int to) {
  uint32_t* dst = base.target + size_t(from) * kScreenWidth;
  if (!base.source) {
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
  if (base.stride == base.columns) {  // a source as wide as the screen: its rows lie end to end
    std::memcpy(dst, src, rowBytes * size_t(to - from));
    return;
  }
  for (int row = from; row < to; ++row, src += base.stride, dst += kScreenWidth) {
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
  canvas.base = FrameBase{true, canvas.target, 0, kScreenHeight, {}, colour, nullptr, 0,
                          kScreenWidth, nullptr};
}

void LayBasePicture(const std::shared_ptr<PictureData>& picture, const ClipBox& box) {
  WriteOutBaseElsewhere();
  CanvasState& canvas = Canvas();
  const int top = box.dstY, bottom = box.dstY + box.height;
  if (canvas.base.pending) {
    WriteRows(canvas.base, 0, top);
    WriteRows(canvas.base, bottom, kScreenHeight);
  }
  const uint32_t* source = picture->pixels.data() + size_t(box.srcY) * picture->width + box.srcX;
  canvas.base = FrameBase{true,   canvas.target,  top,       bottom, {}, 0,
                          source, picture->width, box.width, picture};
}

void LayBaseBuffer(const uint32_t* rows) {
  CanvasState& canvas = Canvas();
  if (canvas.base.pending && canvas.base.target != canvas.backBuffer.data()) WriteOutBase();
  canvas.target = canvas.backBuffer.data();
  // Covers every row: whatever base lay on the back buffer before is never written.
  canvas.base = FrameBase{true, canvas.target, 0, kScreenHeight, {}, 0, rows, kScreenWidth,
                          kScreenWidth, nullptr};
}

bool BaseReads(const uint32_t* pixels) {
  const FrameBase& base = Canvas().base;
  if (!base.pending || base.source == nullptr) return false;
  const auto at = reinterpret_cast<uintptr_t>(base.source), from = reinterpret_cast<uintptr_t>(pixels);
  return at >= from && at < from + size_t(kScreenWidth) * kScreenHeight * sizeof(uint32_t);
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
  if (!base.source) {
    canvas.colourRow.assign(kScreenWidth, base.colour);
    colour = canvas.colourRow.data();
  }
  for (int y = base.top; y < base.bottom; ++y) {
    if (!base.written[size_t(y)]) rows.row[y] = base.source ? SourceRow(base, y) : colour;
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
