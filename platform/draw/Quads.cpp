// The quad registry: binding to texture pictures, sizing, turning, and drawing through the rasterizer.
#include <algorithm>
#include <cmath>

#include "platform/draw/CanvasState.h"
#include "platform/draw/CanvasViews.h"
#include "platform/draw/QuadRaster.h"
#include "platform/draw/QuadStamp.h"
#include "platform/draw/QuadState.h"
#include "platform/Platform.h"
#include "platform/PortableTrig.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

constexpr int kTextureMode = 4;
constexpr float kUnitRadians = 0.0175f;  // one TurnQuad angle unit
constexpr float kCornerStep = 1.575f;    // turn from one corner to the next, radians

QuadState& Quads() { return CurrentRun().quads; }

QuadRecord* FindQuad(int quad) {
  auto& quads = Quads().quads;
  if (quad < 0 || static_cast<size_t>(quad) >= quads.size()) return nullptr;
  QuadRecord& record = quads[static_cast<size_t>(quad)];
  return record.picture ? &record : nullptr;
}

int16_t To16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The unturned w x h box with the texture spread over it, opaque white.
void PlaceBox(QuadRecord& record) {
  const float w = record.width;
  const float h = record.height;
  record.corners[0] = QuadCorner{0.0f, 0.0f, 0.0f, 0.0f, 0xFFFFFFFFu};
  record.corners[1] = QuadCorner{w, 0.0f, 1.0f, 0.0f, 0xFFFFFFFFu};
  record.corners[2] = QuadCorner{0.0f, h, 0.0f, 1.0f, 0xFFFFFFFFu};
  record.corners[3] = QuadCorner{w, h, 1.0f, 1.0f, 0xFFFFFFFFu};
}

}  // namespace

bool StartQuads() { return CurrentPlatform().StartQuads(); }

void ReleaseQuads() { Quads().quads.clear(); }

void BindQuad(int quad, int picture) {
  if (quad < 0 || quad > kMaxRegistryNumber) return;
  auto& quads = Quads().quads;
  if (static_cast<size_t>(quad) >= quads.size()) quads.resize(static_cast<size_t>(quad) + 1);
  QuadRecord& record = quads[static_cast<size_t>(quad)];
  record = QuadRecord{};
  const PictureRecord* source = FindPicture(picture);
  if (source == nullptr || source->mode != kTextureMode) return;
  record.picture = source->data;
  record.width = source->width;
  record.height = source->height;
  PlaceBox(record);
}

void FreeQuad(int quad) {
  QuadRecord* record = FindQuad(quad);
  if (record != nullptr) *record = QuadRecord{};
}

void SetQuadFiltering(int mode) { Quads().bilinear = mode != 0; }

bool BeginQuads() {
  Quads().inBlock = true;
  return true;
}

void EndQuads() { Quads().inBlock = false; }

void SizeQuad(int quad, int w, int h) {
  QuadRecord* record = FindQuad(quad);
  if (record == nullptr) return;
  record->width = To16(w);
  record->height = To16(h);
  record->angle = 0;
  PlaceBox(*record);
}

// The corner positions are evaluated in double (the double sine and cosine of the float angle)
// and rounded to float once, when stored: the angles themselves are float steps.
void TurnQuad(int quad, int angle, int mode) {
  QuadRecord* record = FindQuad(quad);
  if (record == nullptr) return;
  if (mode == 0) {
    record->angle = 0;
  } else {
    angle += record->angle % 360;
    record->angle = To16(angle);
  }
  const float phi = static_cast<float>(angle) * kUnitRadians;
  const int hw = record->width / 2;
  const int hh = record->height / 2;
  // Corner order of the turn: top-left, top-right, bottom-right, bottom-left.
  static constexpr int kTurnOrder[4] = {0, 1, 3, 2};
  float phik = phi;
  for (int k = 0; k < 4; ++k) {
    const double c = PortableCos(double{phik});
    const double s = PortableSin(double{phik});
    QuadCorner& corner = record->corners[kTurnOrder[k]];
    corner.x = static_cast<float>(hw + hw * c + hh * s);
    corner.y = static_cast<float>(hh + hw * s - hh * c);
    phik = phik + kCornerStep;
  }
}

namespace {
// The drawing target with the base written out on the rows and columns the corners span, and one
// more on each side; all of it when a corner is not finite.
uint32_t* QuadTarget(const RasterCorner corners[4]) {
  float top = corners[0].y, bottom = corners[0].y, left = corners[0].x, right = corners[0].x;
  for (int k = 0; k < 4; ++k) {
    if (!std::isfinite(corners[k].x) || !std::isfinite(corners[k].y)) return DrawingTarget();
    top = std::min(top, corners[k].y);
    bottom = std::max(bottom, corners[k].y);
    left = std::min(left, corners[k].x);
    right = std::max(right, corners[k].x);
  }
  const float rows = kScreenHeight + 2, columns = kScreenWidth + 2;
  return DrawingTargetRows(static_cast<int>(std::floor(std::clamp(top, -rows, rows))) - 1,
                           static_cast<int>(std::ceil(std::clamp(bottom, -rows, rows))) + 1,
                           static_cast<int>(std::floor(std::clamp(left, -columns, columns))) - 1,
                           static_cast<int>(std::ceil(std::clamp(right, -columns, columns))) + 1);
}

constexpr int64_t kLargeQuad = 256 * 16;  // 1/16 pixels across or down

// A large quad with nearest texels over a base not yet written (the pulse over the cleared frame)
// reads the base where it lies instead of having it written out first: the base is then written
// only around the quad. False when the quad is drawn the usual way: small (stamps serve those),
// folded over its diagonal (pixels drawn twice must see the first drawing), or no base lies on the
// target.
bool DrawQuadOverBase(const RasterCorner corners[4], const PictureData& picture, int alpha) {
  if (Quads().bilinear) return false;
  // Small quads go on without snapping their corners twice (the stars: dozens a frame).
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (int k = 1; k < 4; ++k) {
    left = std::min(left, corners[k].x), right = std::max(right, corners[k].x);
    top = std::min(top, corners[k].y), bottom = std::max(bottom, corners[k].y);
  }
  if (right - left < kLargeQuad / 16 - 1 && bottom - top < kLargeQuad / 16 - 1) return false;
  SnappedCorner v[4];
  if (!SnapQuad(corners, picture, v)) return false;
  int64_t minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
  for (const SnappedCorner& c : v) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  if ((maxX - minX < kLargeQuad && maxY - minY < kLargeQuad) || !QuadLiesFlat(v)) return false;
  // Every row whose centre the quad can reach, and one more on each side.
  const int firstRow = static_cast<int>(std::clamp<int64_t>(minY / 16 - 1, 0, kScreenHeight));
  const int endRow = static_cast<int>(std::clamp<int64_t>(maxY / 16 + 2, 0, kScreenHeight));
  const uint32_t* under[kScreenHeight];
  if (!BaseUnderRows(firstRow, endRow, under)) return false;
  RowPieces pieces;
  for (int k = 0; k < 2; ++k) {
    std::fill(pieces.from[k] + firstRow, pieces.from[k] + endRow, int16_t{0});
    std::fill(pieces.to[k] + firstRow, pieces.to[k] + endRow, int16_t{0});
  }
  // Over a clear in the key's colour (the pulse's black), an opaque texel shows as it is.
  const FrameBase& base = Canvas().base;
  const bool keyedBase = base.source == nullptr && base.colour == picture.key;
  const QuadUnder quadUnder{under, &pieces, keyedBase ? Canvas().colourRow.data() : nullptr};
  RasterSnappedQuad(v, picture, alpha, false, Canvas().target, &quadUnder);
  BaseRowsDrawn(firstRow, endRow, under, pieces);
  return true;
}
}  // namespace

void DrawQuad(int quad, int x, int y, int alpha) {
  const QuadRecord* record = FindQuad(quad);
  if (record == nullptr || Canvas().pixelsSkipped) return;
  const int a = ((alpha % 256) + 256) % 256;
  if (a == 0) return;
  RasterCorner corners[4];
  for (int k = 0; k < 4; ++k) {
    const QuadCorner& c = record->corners[k];
    corners[k] = RasterCorner{c.x + static_cast<float>(x), c.y + static_cast<float>(y), c.u, c.v};
  }
  if (DrawQuadOverBase(corners, *record->picture, a)) return;
  DrawQuadStamped(corners, record->picture, a, Quads().bilinear, QuadTarget(corners), Quads().stamp);
}

// ---- Read-only views for tests ----

bool QuadBound(int quad) { return FindQuad(quad) != nullptr; }

bool GetQuadCorner(int quad, int corner, QuadCorner& out) {
  const QuadRecord* record = FindQuad(quad);
  if (record == nullptr || corner < 0 || corner > 3) return false;
  out = record->corners[corner];
  return true;
}

int QuadWidth(int quad) {
  const QuadRecord* record = FindQuad(quad);
  return record == nullptr ? 0 : record->width;
}

int QuadHeight(int quad) {
  const QuadRecord* record = FindQuad(quad);
  return record == nullptr ? 0 : record->height;
}

int QuadAngle(int quad) {
  const QuadRecord* record = FindQuad(quad);
  return record == nullptr ? 0 : record->angle;
}

bool QuadFiltering() { return Quads().bilinear; }
bool QuadBlockOpen() { return Quads().inBlock; }
