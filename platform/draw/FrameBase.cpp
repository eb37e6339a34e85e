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

// Writes the columns from..to - 1 of one row the base covers.
void WriteColumns(const FrameBase& base, int row, int from, int to) {
  if (from >= to) return;
  uint32_t* dst = base.target + size_t(row) * kScreenWidth + from;
  if (!base.source) {
    if (base.colour == 0) {
      std::memset(dst, 0, size_t(to - from) * sizeof(uint32_t));
    } else {
      std::fill(dst, dst + (to - from), base.colour);
    }
  } else {
    std::memcpy(dst, SourceRow(base, row) + from, size_t(to - from) * sizeof(uint32_t));
  }
}

// Pieces closer than this many columns are joined: a copy of its own costs about as much.
constexpr int kJoinedGap = 32;

// Writes the columns from..to - 1 of one row but for the two pieces, sorted and apart, around.
void WriteAround(const FrameBase& base, int row, int from, int to, const int aroundFrom[2],
                 const int aroundTo[2]) {
  WriteColumns(base, row, from, std::min(aroundFrom[0], to));
  WriteColumns(base, row, std::max(aroundTo[0], from), std::min(aroundFrom[1], to));
  WriteColumns(base, row, std::max(aroundTo[1], from), to);
}

// Writes the base's rows from..to - 1 that it covers and that are not written yet, for a drawing
// on columns left..right - 1: rows never written are written whole, rows kept from an earlier
// laying have the columns drawn on then written again. A kept row drawn on across most of its
// width is written whole with its neighbours: one long copy costs less than many row pieces.
void WriteRows(FrameBase& base, int from, int to, int left = 0, int right = kScreenWidth) {
  to = std::min(to, base.bottom);
  const auto drawn = [&](int row) {
    if (base.written[size_t(row)]) {
      base.drawn[row].Add(left, right);
    } else {
      base.written.set(size_t(row));
      base.drawn[row].Set(left, right);
    }
  };
  const auto narrow = [&](int row) {
    return base.kept[size_t(row)] && 2 * base.drawn[row].Width() < base.columns;
  };
  for (int row = std::max(from, base.top); row < to;) {
    if (base.written[size_t(row)]) {
      drawn(row++);
      continue;
    }
    if (narrow(row)) {
      const DrawnColumns& kept = base.drawn[row];
      for (int k = 0; k < 2; ++k) WriteColumns(base, row, kept.from[k], kept.to[k]);
      base.kept.reset(size_t(row));
      drawn(row++);
      continue;
    }
    int end = row + 1;
    while (end < to && !base.written[size_t(end)] && !narrow(end)) ++end;
    WriteRun(base, row, end);
    for (int r = row; r < end; ++r) {
      base.kept.reset(size_t(r));
      drawn(r);
    }
    row = end;
  }
}

// A base laid on another buffer than the target is written out before a new one is laid.
void WriteOutBaseElsewhere() {
  const CanvasState& canvas = Canvas();
  if (canvas.base.pending && canvas.base.target != canvas.target) WriteOutBase();
}

// True when a pending base a and the base b lay the same pixels on the same target.
bool SameBase(const FrameBase& a, const FrameBase& b) {
  return a.pending && a.target == b.target && a.top == b.top && a.bottom == b.bottom &&
         a.colour == b.colour && a.source == b.source && a.stride == b.stride &&
         a.columns == b.columns && a.picture == b.picture;
}

// Lays base over the target. The same base laid again keeps the rows written under the last one;
// so does one laid again over a base laid over it in between that wrote nothing and that it
// covers: the clear before the background each frame leaves no trace on the target.
void Lay(FrameBase base) {
  CanvasState& canvas = Canvas();
  FrameBase& old = canvas.base;
  FrameBase& covered = canvas.coveredBase;
  if (SameBase(old, base)) {
    old.kept |= old.written;
    old.written.reset();
    return;
  }
  const bool coversOld = old.pending && old.target == base.target && base.top <= old.top &&
                         base.bottom >= old.bottom;
  if (coversOld && old.written.none() && SameBase(covered, base)) {
    old = std::move(covered);
    covered = FrameBase{};
    old.kept |= old.written;
    old.written.reset();
    return;
  }
  if (old.pending) {
    WriteRows(old, 0, base.top);
    WriteRows(old, base.bottom, kScreenHeight);
  }
  // The base laid over, as the target holds it: for the same base laid again after this one.
  covered = old.pending && old.target == base.target ? std::move(old) : FrameBase{};
  old = std::move(base);
}

}  // namespace

void DrawnColumns::Set(int left, int right) {
  from[0] = int16_t(left), to[0] = int16_t(right);
  from[1] = to[1] = int16_t(right);
}

void DrawnColumns::Add(int left, int right) {
  if (left >= right) return;
  const auto touches = [&](int k) {
    return from[k] < to[k] && left <= to[k] + kJoinedGap && right + kJoinedGap >= from[k];
  };
  const auto join = [&](int k) {
    from[k] = int16_t(std::min<int>(from[k], left)), to[k] = int16_t(std::max<int>(to[k], right));
  };
  if (from[1] == to[1]) {  // one piece
    if (touches(0)) {
      join(0);
    } else if (right <= from[0]) {
      from[1] = from[0], to[1] = to[0];
      from[0] = int16_t(left), to[0] = int16_t(right);
    } else {
      from[1] = int16_t(left), to[1] = int16_t(right);
    }
    return;
  }
  // Two pieces: the new columns join the one they touch, else the nearer one; two pieces that
  // come to touch become one.
  if (touches(0) || (!touches(1) && left - to[0] < from[1] - right)) {
    join(0);
  } else {
    join(1);
  }
  if (to[0] + kJoinedGap >= from[1]) Set(from[0], std::max(to[0], to[1]));
}

void LayBaseColour(uint32_t colour) {
  WriteOutBaseElsewhere();
  CanvasState& canvas = Canvas();
  Lay(FrameBase{.pending = true, .target = canvas.target, .top = 0, .bottom = kScreenHeight,
                .colour = colour, .columns = kScreenWidth});
}

void LayBasePicture(const std::shared_ptr<PictureData>& picture, const ClipBox& box) {
  WriteOutBaseElsewhere();
  CanvasState& canvas = Canvas();
  const uint32_t* source = picture->pixels.data() + size_t(box.srcY) * picture->width + box.srcX;
  Lay(FrameBase{.pending = true, .target = canvas.target, .top = box.dstY,
                .bottom = box.dstY + box.height, .source = source, .stride = picture->width,
                .columns = box.width, .picture = picture});
}

void LayBaseBuffer(const uint32_t* rows) {
  CanvasState& canvas = Canvas();
  if (canvas.base.pending && canvas.base.target != canvas.backBuffer.data()) WriteOutBase();
  canvas.target = canvas.backBuffer.data();
  // Covers every row: whatever base lay on the back buffer before is never written. Its pixels
  // change from frame to frame, so it is never the same base laid again.
  canvas.base = FrameBase{.pending = true, .target = canvas.target, .top = 0, .bottom = kScreenHeight,
                          .source = rows, .stride = kScreenWidth, .columns = kScreenWidth};
  canvas.coveredBase = FrameBase{};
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
  Canvas().coveredBase = FrameBase{};  // the target now holds another base's pixels
}

uint32_t* DrawingTarget() {
  WriteOutBase();
  return Canvas().target;
}

uint32_t* DrawingTargetRows(int top, int bottom, int left, int right) {
  CanvasState& canvas = Canvas();
  if (canvas.base.pending) {
    if (canvas.base.target != canvas.target) {
      WriteOutBase();
    } else {
      WriteRows(canvas.base, std::max(top, 0), std::min(bottom, kScreenHeight),
                std::clamp(left, 0, kScreenWidth), std::clamp(right, 0, kScreenWidth));
    }
  }
  return canvas.target;
}

bool BaseUnderRows(int top, int bottom, const uint32_t* under[kScreenHeight]) {
  CanvasState& canvas = Canvas();
  const FrameBase& base = canvas.base;
  if (!base.pending || base.target != canvas.target || base.columns != kScreenWidth) return false;
  if (!base.source) canvas.colourRow.assign(kScreenWidth, base.colour);
  for (int y = std::max(top, 0); y < std::min(bottom, kScreenHeight); ++y) {
    const bool unwritten = y >= base.top && y < base.bottom && !base.written[size_t(y)];
    under[y] = !unwritten ? nullptr : base.source ? SourceRow(base, y) : canvas.colourRow.data();
  }
  return true;
}

void BaseRowsDrawn(int top, int bottom, const uint32_t* const under[kScreenHeight],
                   const RowPieces& pieces) {
  FrameBase& base = Canvas().base;
  for (int y = std::max(top, 0); y < std::min(bottom, kScreenHeight); ++y) {
    int from[2] = {pieces.from[0][y], pieces.from[1][y]};
    int to[2] = {pieces.to[0][y], pieces.to[1][y]};
    if (from[0] >= to[0]) from[0] = from[1], to[0] = to[1];
    if (from[1] >= to[1]) from[1] = from[0], to[1] = to[0];
    if (from[0] >= to[0]) continue;  // nothing drawn on this row
    if (from[1] < from[0]) std::swap(from[0], from[1]), std::swap(to[0], to[1]);
    const int left = from[0], right = std::max(to[0], to[1]);
    if (under[y] != nullptr) {
      // Read from the base, not written: the base goes on around the pieces; on a row kept from
      // the last laying, only around them within the columns drawn on then.
      to[1] = std::max(to[0], to[1]);
      if (base.kept[size_t(y)]) {
        const DrawnColumns& kept = base.drawn[y];
        for (int k = 0; k < 2; ++k) WriteAround(base, y, kept.from[k], kept.to[k], from, to);
      } else {
        WriteAround(base, y, 0, kScreenWidth, from, to);
      }
      base.kept.reset(size_t(y));
      base.written.set(size_t(y));
      base.drawn[y].Set(left, right);
    } else if (y >= base.top && y < base.bottom) {
      base.drawn[y].Add(left, right);
    }
  }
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
    const int end = RunEnd(frame, y);
    if (y == 0 && end == kScreenHeight) return frame.row[0];  // the rows lie end to end already
    std::memcpy(scratch.data() + size_t(y) * kScreenWidth, frame.row[y],
                size_t(end - y) * kScreenWidth * sizeof(uint32_t));
    y = end;
  }
  return scratch.data();
}
