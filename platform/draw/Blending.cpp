// The blend buffer: mixing pictures into it through the blend table and laying it on the frame.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/draw/BlendRows.h"
#include "platform/draw/CanvasState.h"
#include "platform/Presentation.h"

namespace {
constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;
}  // namespace

bool BeginBlending() {
  CanvasState& canvas = Canvas();
  if (!canvas.blendBuffer) {
    canvas.blendBuffer.reset(new (std::nothrow) uint32_t[kScreenPixels]);
    if (!canvas.blendBuffer) return false;
    std::fill(canvas.blendBuffer.get(), canvas.blendBuffer.get() + kScreenPixels, 0u);
  }
  // A base laid on the back buffer stays laid: whatever draws into the blend buffer writes it out
  // first, or leaves the pixels it reads untouched (DrawBlendedPicture).
  canvas.target = canvas.blendBuffer.get();
  return true;
}

namespace {

// Copies the pixels of a 640 x 480 buffer that lie outside box into another.
void CopyOutside(const uint32_t* from, uint32_t* to, const ClipBox& box) {
  const size_t rowBytes = kScreenWidth * sizeof(uint32_t);
  std::memcpy(to, from, size_t(box.dstY) * rowBytes);
  const size_t below = size_t(box.dstY + box.height) * kScreenWidth;
  std::memcpy(to + below, from + below, (kScreenPixels - below) * sizeof(uint32_t));
  const size_t leftBytes = size_t(box.dstX) * sizeof(uint32_t);
  const int right = box.dstX + box.width;
  const size_t rightBytes = size_t(kScreenWidth - right) * sizeof(uint32_t);
  for (int row = box.dstY; row < box.dstY + box.height; ++row) {
    const size_t at = size_t(row) * kScreenWidth;
    if (leftBytes != 0) std::memcpy(to + at, from + at, leftBytes);
    if (rightBytes != 0) std::memcpy(to + at + right, from + at + right, rightBytes);
  }
}

}  // namespace

// out = min(255, T[picture][level] + T[target][256 - level]) for each channel; pure black picture
// pixels are skipped.
void DrawBlendedPicture(int picture, int x, int y, int level) {
  const PictureRecord* record = FindPicture(picture);
  ClipBox box;
  CanvasState& canvas = Canvas();
  if (record == nullptr || canvas.pixelsSkipped) return;
  if (!ClipPicture(record->width, record->height, x, y, box)) return;
  const uint32_t* src = record->data->pixels.data() + size_t(box.srcY) * record->width + box.srcX;
  const size_t at = size_t(box.dstY) * kScreenWidth + size_t(box.dstX);
  level = std::clamp(level, 1, 255);
  // The back buffer still reads its pixels from the blend buffer (laid by EndBlending, shown since):
  // the mix goes into the spare buffer, which becomes the blend buffer, and the base keeps its own.
  uint32_t* blend = canvas.target;
  if (canvas.blendBuffer && blend == canvas.blendBuffer.get() && canvas.base.target != blend &&
      BaseReads(blend)) {
    if (!canvas.spareBlendBuffer) {
      canvas.spareBlendBuffer.reset(new (std::nothrow) uint32_t[kScreenPixels]);
    }
    if (canvas.spareBlendBuffer) {
      uint32_t* spare = canvas.spareBlendBuffer.get();
      CopyOutside(blend, spare, box);
      MixRowsOver(DrawingVectorLevel(), src, record->width, blend + at, spare + at, kScreenWidth,
                  box.width, box.height, level);
      std::swap(canvas.blendBuffer, canvas.spareBlendBuffer);
      canvas.target = canvas.blendBuffer.get();
      return;
    }
  }
  uint32_t* dst =
      DrawingTargetRows(box.dstY, box.dstY + box.height, box.dstX, box.dstX + box.width) + at;
  MixRows(DrawingVectorLevel(), src, record->width, dst, kScreenWidth, box.width, box.height, level);
}

void EndBlending() {
  CanvasState& canvas = Canvas();
  // The blend buffer's pixels become the back buffer's base: shown where they lie, written into
  // the back buffer only if something draws there before the next frame covers them.
  if (canvas.blendBuffer && !canvas.pixelsSkipped) {
    LayBaseBuffer(canvas.blendBuffer.get());
    return;
  }
  WriteOutBase();
  canvas.target = canvas.backBuffer.data();
}
