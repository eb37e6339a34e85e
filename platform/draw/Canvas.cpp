// The software frame: back buffer, drawing target, display state, blend table, start and release.
#include <algorithm>
#include <cstring>

#include "platform/draw/CanvasState.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"

namespace {

constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

uint16_t blendTable[256][256];  // [i][j], see BuildBlendTable
bool blendTableBuilt = false;

GammaRamp ZeroRamp() { return GammaRamp{}; }

CanvasState MakeCanvas() {
  CanvasState canvas;
  canvas.backBuffer.assign(kScreenPixels, 0);
  canvas.target = canvas.backBuffer.data();
  canvas.rampInForce = IdentityRamp();
  canvas.referenceRamp = ZeroRamp();
  return canvas;
}

int ClampLevel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

CanvasState& Canvas() {
  static CanvasState canvas = MakeCanvas();
  return canvas;
}

PictureRecord* FindPicture(int picture) {
  auto& pictures = Canvas().pictures;
  if (picture < 0 || static_cast<size_t>(picture) >= pictures.size()) return nullptr;
  PictureRecord& record = pictures[static_cast<size_t>(picture)];
  return record.data ? &record : nullptr;
}

void BuildBlendTable() {
  if (blendTableBuilt) return;
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; ++j) {
      blendTable[i][j] = static_cast<uint16_t>((i * 256) / (65280 / (j + 1)));
    }
  }
  blendTableBuilt = true;
}

const uint16_t* BlendTableRow(int i) {
  BuildBlendTable();
  return blendTable[i];
}

uint32_t* BackBuffer() { return Canvas().backBuffer.data(); }
const GammaRamp& RampInForce() { return Canvas().rampInForce; }
const GammaRamp& ReferenceRamp() { return Canvas().referenceRamp; }
void SetDisplayActive(bool active) { Canvas().displayActive = active; }
void ResetDrawingTarget() { Canvas().target = Canvas().backBuffer.data(); }

void FreeAllPictures() {
  CanvasState& canvas = Canvas();
  canvas.pictures.clear();
  canvas.blendBuffer.reset();
  canvas.target = canvas.backBuffer.data();
  canvas.rampInForce = IdentityRamp();
}

void ResetCanvas() {
  CanvasState& canvas = Canvas();
  canvas.pictures.clear();
  canvas.blendBuffer.reset();
  std::fill(canvas.backBuffer.begin(), canvas.backBuffer.end(), 0u);
  canvas.target = canvas.backBuffer.data();
  canvas.displayActive = true;
  canvas.rampInForce = IdentityRamp();
  canvas.referenceRamp = ZeroRamp();
  ResetQuads();
  BuildBlendTable();
}

bool StartGraphics() {
  BuildBlendTable();
  return CurrentPlatform().StartGraphics();
}

void ReleaseGraphics() {
  FreeAllPictures();
  CurrentPlatform().ReleaseGraphics();
}

void SetPixelsSkipped(bool skipped) { Canvas().pixelsSkipped = skipped; }

void ClearFrame(int r, int g, int b) {
  if (Canvas().pixelsSkipped) return;
  const uint32_t colour = static_cast<uint32_t>(ClampLevel(r)) << 16 |
                          static_cast<uint32_t>(ClampLevel(g)) << 8 |
                          static_cast<uint32_t>(ClampLevel(b));
  uint32_t* target = Canvas().target;
  // Black, the show's only clearing colour, is a byte fill: the C library's widest stores.
  if (colour == 0) {
    std::memset(target, 0, kScreenPixels * sizeof(uint32_t));
  } else {
    std::fill(target, target + kScreenPixels, colour);
  }
}
