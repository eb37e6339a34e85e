// The blend buffer: mixing pictures into it through the blend table and copying it to the frame.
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
  WriteOutBase();
  CanvasState& canvas = Canvas();
  if (!canvas.blendBuffer) {
    canvas.blendBuffer.reset(new (std::nothrow) uint32_t[kScreenPixels]);
    if (!canvas.blendBuffer) return false;
    std::fill(canvas.blendBuffer.get(), canvas.blendBuffer.get() + kScreenPixels, 0u);
  }
  canvas.target = canvas.blendBuffer.get();
  return true;
}

// out = min(255, T[picture][level] + T[target][256 - level]) for each channel; pure black picture
// pixels are skipped.
void DrawBlendedPicture(int picture, int x, int y, int level) {
  const PictureRecord* record = FindPicture(picture);
  ClipBox box;
  if (record == nullptr || Canvas().pixelsSkipped) return;
  if (!ClipPicture(record->width, record->height, x, y, box)) return;
  const uint32_t* src = record->data->pixels.data() + size_t(box.srcY) * record->width + box.srcX;
  uint32_t* dst = DrawingTargetRows(box.dstY, box.dstY + box.height) + box.dstY * kScreenWidth + box.dstX;
  MixRows(DrawingVectorLevel(), src, record->width, dst, kScreenWidth, box.width, box.height,
          std::clamp(level, 1, 255));
}

void EndBlending() {
  WriteOutBase();
  CanvasState& canvas = Canvas();
  if (canvas.blendBuffer && !canvas.pixelsSkipped) {
    std::memcpy(canvas.backBuffer.data(), canvas.blendBuffer.get(),
                kScreenPixels * sizeof(uint32_t));
  }
  canvas.target = canvas.backBuffer.data();
}
