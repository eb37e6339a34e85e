// The quad registry of a run: which picture each quad shows, its size, turn and corners.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/draw/CanvasState.h"
#include "platform/draw/CanvasViews.h"
#include "platform/draw/QuadStamp.h"

struct QuadRecord {
  std::shared_ptr<PictureData> picture;  // null: the quad is unbound
  int16_t width = 0;                     // pixels
  int16_t height = 0;                    // pixels
  int16_t angle = 0;                     // stored turn, angle units
  QuadCorner corners[4];                 // TL, TR, BL, BR
};

struct QuadState {
  std::vector<QuadRecord> quads;  // indexed by quad number, grows with the numbers used
  bool bilinear = false;          // SetQuadFiltering: false nearest texel
  bool inBlock = false;           // between BeginQuads and EndQuads
  QuadStamp stamp;                // the last shapes drawn, for the quads drawn again in them
};
