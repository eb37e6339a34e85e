// The software frame: back buffer, drawing target, display state, blend table, start and release.
#include <algorithm>

#include "platform/draw/CanvasState.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

constexpr size_t kScreenPixels = size_t{kScreenWidth} * kScreenHeight;

// T[i][j], see BlendTableRow: the same for every run, made once.
struct BlendTableRows {
  uint16_t rows[256][256];
};

BlendTableRows MakeBlendTable() {
  BlendTableRows table;
  for (int i = 0; i < 256; ++i) {
    for (int j = 0; j < 256; ++j) {
      table.rows[i][j] = static_cast<uint16_t>((i * 256) / (65280 / (j + 1)));
    }
  }
  return table;
}

int ClampLevel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

CanvasState::CanvasState()
    : backBuffer(kScreenPixels, 0),
      target(backBuffer.data()),
      rampInForce(IdentityRamp()),
      referenceRamp{} {}

CanvasState& Canvas() { return CurrentRun().canvas; }

PictureRecord* FindPicture(int picture) {
  auto& pictures = Canvas().pictures;
  if (picture < 0 || static_cast<size_t>(picture) >= pictures.size()) return nullptr;
  PictureRecord& record = pictures[static_cast<size_t>(picture)];
  return record.data ? &record : nullptr;
}

const uint16_t* BlendTableRow(int i) {
  static const BlendTableRows table = MakeBlendTable();
  return table.rows[i];
}

uint32_t* BackBuffer() {
  WriteOutBase();
  return Canvas().backBuffer.data();
}
const GammaRamp& RampInForce() { return Canvas().rampInForce; }
const GammaRamp& ReferenceRamp() { return Canvas().referenceRamp; }
void SetDisplayActive(bool active) { Canvas().displayActive = active; }
void ResetDrawingTarget() {
  CanvasState& canvas = Canvas();
  // A base on the back buffer stays laid: the frame shown read it where it lies.
  if (canvas.target == canvas.backBuffer.data()) return;
  WriteOutBase();
  canvas.target = canvas.backBuffer.data();
}

void FreeAllPictures() {
  WriteOutBase();
  CanvasState& canvas = Canvas();
  canvas.pictures.clear();
  canvas.blendBuffer.reset();
  canvas.spareBlendBuffer.reset();
  canvas.target = canvas.backBuffer.data();
  canvas.rampInForce = IdentityRamp();
}

bool StartGraphics() { return CurrentPlatform().StartGraphics(); }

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
  // Written when something needs the pixels; a picture laid over the whole screen first saves it.
  LayBaseColour(colour);
}
