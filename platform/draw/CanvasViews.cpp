// Read-only views of pictures, the blend buffer and the blend table (the quad views live with quads).
#include "platform/draw/CanvasViews.h"

#include "platform/draw/CanvasState.h"

bool PictureLoaded(int picture) { return FindPicture(picture) != nullptr; }

int PictureHeight(int picture) {
  const PictureRecord* record = FindPicture(picture);
  return record == nullptr ? 0 : record->height;
}

int PictureMode(int picture) {
  const PictureRecord* record = FindPicture(picture);
  return record == nullptr ? 0 : record->mode;
}

uint32_t PictureKey(int picture) {
  const PictureRecord* record = FindPicture(picture);
  return record == nullptr ? 0 : record->data->key;
}

std::string PictureFile(int picture) {
  const PictureRecord* record = FindPicture(picture);
  return record == nullptr ? std::string() : record->file;
}

const uint32_t* PicturePixels(int picture) {
  const PictureRecord* record = FindPicture(picture);
  return record == nullptr ? nullptr : record->data->pixels.data();
}

const uint32_t* BlendBuffer() {
  WriteOutBase();
  return Canvas().blendBuffer.get();
}

bool DrawingToBlendBuffer() {
  return Canvas().blendBuffer && Canvas().target == Canvas().blendBuffer.get();
}

int BlendTable(int i, int j) {
  if (i < 0 || i > 255 || j < 0 || j > 255) return 0;
  return BlendTableRow(i)[j];
}
