// The blend buffer: mixing pictures into it through the blend table and copying it to the frame.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/draw/CanvasState.h"
#include "platform/Presentation.h"

#if defined(__x86_64__)
#include "platform/draw/BytePermute.h"
#endif

namespace {
constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

// out = min(255, picture[s] + target[t]) for each channel; pure black picture pixels are skipped.
void BlendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int count,
              const uint16_t* __restrict picture, const uint16_t* __restrict target) {
  for (int i = 0; i < count; ++i) {
    const uint32_t s = src[i];
    if (s == 0) continue;
    const uint32_t d = dst[i];
    const uint32_t r = std::min(255u, uint32_t{picture[s >> 16]} + target[(d >> 16) & 255]);
    const uint32_t g = std::min(255u, uint32_t{picture[(s >> 8) & 255]} + target[(d >> 8) & 255]);
    const uint32_t b = std::min(255u, uint32_t{picture[s & 255]} + target[d & 255]);
    dst[i] = r << 16 | g << 8 | b;
  }
}
#if defined(__x86_64__)

// BlendRow sixteen pixels at a time. Table entries above 255 (only T[255][255] = 256) are held
// at 255 first: min(255, p + t) is the same with either share held, and a saturating byte add
// gives the minimum.
GIFT_VBMI void BlendRows(const uint32_t* src, int srcStride, uint32_t* dst, int width, int rows,
                         const uint8_t* picture, const uint8_t* target) {
  __m512i p[4], t[4];
  for (int k = 0; k < 4; ++k) {
    p[k] = _mm512_loadu_si512(picture + 64 * k);
    t[k] = _mm512_loadu_si512(target + 64 * k);
  }
  constexpr __mmask64 kColour = 0x7777777777777777ull;  // red, green and blue bytes
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < width; i += 16) {
      const __mmask16 inside = width - i >= 16 ? __mmask16(0xFFFF)
                                               : static_cast<__mmask16>((1u << (width - i)) - 1);
      const __m512i s = _mm512_maskz_loadu_epi32(inside, src + i);
      const __m512i d = _mm512_maskz_loadu_epi32(inside, dst + i);
      const __m512i mixed = _mm512_adds_epu8(LookUp(p, s, kColour), LookUp(t, d, kColour));
      // Pure black picture pixels leave the target as it is.
      const __mmask16 drawn = inside & _mm512_test_epi32_mask(s, s);
      _mm512_mask_storeu_epi32(dst + i, drawn, mixed);
    }
    src += srcStride;
    dst += kScreenWidth;
  }
}

#endif

}  // namespace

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
  if (record == nullptr || Canvas().pixelsSkipped) return;
  if (!ClipPicture(record->width, record->height, x, y, box)) return;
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
#if defined(__x86_64__)
  if (HasBytePermutes()) {
    uint8_t pictureBytes[256], targetBytes[256];
    for (int i = 0; i < 256; ++i) {
      pictureBytes[i] = static_cast<uint8_t>(std::min<int>(pictureShare[i], 255));
      targetBytes[i] = static_cast<uint8_t>(std::min<int>(targetShare[i], 255));
    }
    BlendRows(src, record->width, dst, box.width, box.height, pictureBytes, targetBytes);
    return;
  }
#endif
  for (int row = 0; row < box.height; ++row) {
    BlendRow(src, dst, box.width, pictureShare, targetShare);
    src += record->width;
    dst += kScreenWidth;
  }
}

void EndBlending() {
  CanvasState& canvas = Canvas();
  if (canvas.blendBuffer && !canvas.pixelsSkipped) {
    std::memcpy(canvas.backBuffer.data(), canvas.blendBuffer.get(),
                kScreenPixels * sizeof(uint32_t));
  }
  canvas.target = canvas.backBuffer.data();
}
