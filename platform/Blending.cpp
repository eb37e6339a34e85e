// The blend buffer: mixing pictures into it through the blend table and copying it to the frame.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/CanvasState.h"
#include "platform/Presentation.h"

namespace {
constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

// out = min(255, picture[s] + target[t]) for each channel; pure black picture pixels are skipped.
void BlendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int count,
              const uint16_t* __restrict picture, const uint16_t* __restrict target) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[i];
    // The test is on the whole word, so a pixel such as 0x000001 is still blended.
    if (s == 0) continue;
    const uint32_t d = dst[i];
    // Shares of 200 and 100 give 300, stored as 255; without the cap the extra bit would spill
    // into the neighbouring channel. The unmasked s >> 16 needs the picture's top byte to be zero,
    // or it would index past the 256 entries.
    const uint32_t r = std::min(255u, uint32_t{picture[s >> 16]} + target[(d >> 16) & 255]);
    const uint32_t g = std::min(255u, uint32_t{picture[(s >> 8) & 255]} + target[(d >> 8) & 255]);
    const uint32_t b = std::min(255u, uint32_t{picture[s & 255]} + target[d & 255]);
    dst[i] = r << 16 | g << 8 | b;
  }
}
}  // namespace

// The buffer is cleared only when first allocated, so later passes blend over what the previous
// one left. On failure the drawing target stays as it was.
bool BeginBlending() {
  CanvasState& canvas = Canvas();
  if (!canvas.blendBuffer) {
    canvas.blendBuffer.reset(new (std::nothrow) uint32_t[kScreenPixels]);
    if (!canvas.blendBuffer) return false;
    std::fill(canvas.blendBuffer.get(), canvas.blendBuffer.get() + kScreenPixels, 0u);
  }
  canvas.target = canvas.blendBuffer.get();
  return true;
}

void DrawBlendedPicture(int picture, int x, int y, int level) {
  const PictureRecord* record = FindPicture(picture);
  ClipBox box;
  if (record == nullptr || !ClipPicture(record->width, record->height, x, y, box)) return;
  // Level 0 would make the second column 256 - 0 = 256; the clamp keeps both columns within
  // 1..255, for example 64 and 192.
  level = std::clamp(level, 1, 255);
  // The two columns of the table this level uses: T[.][level] and T[.][256 - level].
  uint16_t pictureShare[256];
  uint16_t targetShare[256];
  for (int i = 0; i < 256; ++i) {
    pictureShare[i] = BlendTableRow(i)[level];
    targetShare[i] = BlendTableRow(i)[256 - level];
  }
  const uint32_t* src = record->data->pixels.data() + size_t(box.srcY) * record->width + box.srcX;
  uint32_t* dst = Canvas().target + box.dstY * kScreenWidth + box.dstX;
  for (int row = 0; row < box.height; ++row) {
    BlendRow(src, dst, box.width, pictureShare, targetShare);
    src += record->width;
    dst += kScreenWidth;
  }
}

// The copy replaces the whole back buffer, including anything drawn there before. Without a blend
// buffer only the target is reset.
void EndBlending() {
  CanvasState& canvas = Canvas();
  if (canvas.blendBuffer) {
    std::memcpy(canvas.backBuffer.data(), canvas.blendBuffer.get(), kScreenPixels * sizeof(uint32_t));
  }
  canvas.target = canvas.backBuffer.data();
}
