// The picture registry: loading by content, transparent colour, opaque and keyed copies.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/decode/PictureDecode.h"
#include "platform/draw/CanvasState.h"
#include "platform/draw/KeyedRows.h"
#include "platform/files/DataFile.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

PictureRecord& RecordFor(int picture) {
  auto& pictures = Canvas().pictures;
  const auto index = static_cast<size_t>(picture);
  if (index >= pictures.size()) pictures.resize(index + 1);
  return pictures[index];
}

int ClampComponent(int v) { return std::clamp(v, 0, 255); }

}  // namespace

bool ClipPicture(int width, int height, int x, int y, ClipBox& box) {
  if (x >= kScreenWidth || y >= kScreenHeight || x <= -width || y <= -height) return false;
  box.srcX = x < 0 ? -x : 0;
  box.srcY = y < 0 ? -y : 0;
  box.dstX = std::max(x, 0);
  box.dstY = std::max(y, 0);
  box.width = std::min(width - box.srcX, kScreenWidth - box.dstX);
  box.height = std::min(height - box.srcY, kScreenHeight - box.dstY);
  return box.width > 0 && box.height > 0;
}

void AddJpegDecoder() { CurrentRun().decoders.jpeg = true; }
void AddPngDecoder() { CurrentRun().decoders.png = true; }

bool LoadPicture(int picture, const char* file, int mode) {
  if (file == nullptr || picture < 0 || picture > kMaxRegistryNumber) return false;
  std::vector<uint8_t> bytes;
  // A file that cannot be opened (missing, locked, a folder, a pipe, a device) changes nothing.
  const DataFileRead read = ReadDataFile(file, kMaxPictureFileBytes, bytes);
  if (read == DataFileRead::kCannotOpen) return false;

  // The file opened: the old picture goes whatever the bytes hold.
  PictureRecord& record = RecordFor(picture);
  record = PictureRecord{};
  if (read == DataFileRead::kTooLarge) return false;

  DecodedPicture decoded;
  if (!DecodePicture(bytes.data(), bytes.size(), CurrentRun().decoders, decoded)) return false;
  bytes.clear();
  bytes.shrink_to_fit();
  // The registry keeps 16-bit sizes; a decoder that broke its own limits is not trusted.
  if (!PictureSizeAllowed(decoded.width, decoded.height) ||
      decoded.pixels.size() != size_t(decoded.width) * size_t(decoded.height)) {
    return false;
  }
  auto data = std::make_shared<PictureData>();
  data->width = decoded.width;
  data->height = decoded.height;
  data->key = 0;
  data->pixels = std::move(decoded.pixels);
  for (uint32_t& p : data->pixels) p &= 0x00FFFFFFu;

  record.data = std::move(data);
  record.width = static_cast<int16_t>(record.data->width);
  record.height = static_cast<int16_t>(record.data->height);
  record.mode = mode;
  record.file = file;
  return true;
}

void SetPictureKey(int picture, int r, int g, int b) {
  PictureRecord* record = FindPicture(picture);
  if (record == nullptr) return;
  // A component outside 0..255 names no colour a pixel can have: nothing becomes transparent.
  if (r != ClampComponent(r) || g != ClampComponent(g) || b != ClampComponent(b)) {
    record->data->key = 0xFF000000u;
    return;
  }
  record->data->key = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
                      static_cast<uint32_t>(b);
}

void DrawPicture(int picture, int x, int y) {
  const PictureRecord* record = FindPicture(picture);
  ClipBox box;
  if (record == nullptr || !Canvas().displayActive || Canvas().pixelsSkipped) return;
  if (!ClipPicture(record->width, record->height, x, y, box)) return;
  // A picture across the whole width covers whatever lay beneath its rows: it becomes the base.
  if (box.dstX == 0 && box.width == kScreenWidth) {
    LayBasePicture(record->data, box);
    return;
  }
  const uint32_t* src = record->data->pixels.data() + size_t(box.srcY) * record->width + box.srcX;
  uint32_t* dst = DrawingTargetRows(box.dstY, box.dstY + box.height, box.dstX, box.dstX + box.width) +
                  box.dstY * kScreenWidth + box.dstX;
  for (int row = 0; row < box.height; ++row) {
    std::memcpy(dst, src, size_t(box.width) * sizeof(uint32_t));
    src += record->width;
    dst += kScreenWidth;
  }
}

void DrawKeyedPicture(int picture, int x, int y) {
  const PictureRecord* record = FindPicture(picture);
  ClipBox box;
  if (record == nullptr || !Canvas().displayActive || Canvas().pixelsSkipped) return;
  if (!ClipPicture(record->width, record->height, x, y, box)) return;
  const uint32_t key = record->data->key;
  const uint32_t* src = record->data->pixels.data() + size_t(box.srcY) * record->width + box.srcX;
  const int top = box.dstY, bottom = box.dstY + box.height;
  // A wide picture (the credits over the farewell's background) on rows the base lies on
  // unwritten reads its keyed pixels from the base, and the base is written only around it: each
  // pixel of the row is written once, not the base first and the picture over it. A narrow one
  // (a scroller's letter) saves less than the bookkeeping of its rows costs.
  constexpr int kWideKeyed = 128;
  const uint32_t* under[kScreenHeight];
  if (box.width >= kWideKeyed && BaseUnderRows(top, bottom, under)) {
    const uint32_t* rowsUnder[kScreenHeight];
    RowPieces pieces;
    for (int y = top; y < bottom; ++y) {
      rowsUnder[y - top] = under[y] != nullptr ? under[y] + box.dstX : nullptr;
      pieces.from[0][y] = int16_t(box.dstX), pieces.to[0][y] = int16_t(box.dstX + box.width);
      pieces.from[1][y] = pieces.to[1][y] = 0;
    }
    CopyKeyedRows(DrawingVectorLevel(), src, record->width,
                  Canvas().target + size_t(top) * kScreenWidth + box.dstX, kScreenWidth, box.width,
                  box.height, key, rowsUnder);
    BaseRowsDrawn(top, bottom, under, pieces);
    return;
  }
  uint32_t* dst = DrawingTargetRows(top, bottom, box.dstX, box.dstX + box.width) +
                  top * kScreenWidth + box.dstX;
  CopyKeyedRows(DrawingVectorLevel(), src, record->width, dst, kScreenWidth, box.width, box.height,
                key);
}

int GetPictureWidth(int picture) {
  const PictureRecord* record = FindPicture(picture);
  return record == nullptr ? 0 : record->width;
}

void FreePicture(int picture) {
  PictureRecord* record = FindPicture(picture);
  if (record != nullptr) *record = PictureRecord{};
}
