// Read-only views of the drawing state for tests: pictures, quads, the blend buffer and table.
#pragma once
#include <cstdint>
#include <string>

// One corner of a quad: screen position relative to the DrawQuad position, texture position and
// colour (opaque white; DrawQuad supplies the opacity).
struct QuadCorner {
  float x, y;       // pixels
  float u, v;       // 0..1 across the picture
  uint32_t colour;  // 0xAARRGGBB
};
constexpr int kCornerTopLeft = 0;
constexpr int kCornerTopRight = 1;
constexpr int kCornerBottomLeft = 2;
constexpr int kCornerBottomRight = 3;

bool PictureLoaded(int picture);
int PictureHeight(int picture);            // pixels; 0 when empty
int PictureMode(int picture);              // load mode; 0 when empty
uint32_t PictureKey(int picture);          // 0x00RRGGBB; 0 when empty
std::string PictureFile(int picture);      // file name it was loaded from; empty when empty
const uint32_t* PicturePixels(int picture);  // row after row; nullptr when empty

bool QuadBound(int quad);
// Corner 0..3 (TL, TR, BL, BR); false for an unbound quad or another corner number.
bool GetQuadCorner(int quad, int corner, QuadCorner& out);
int QuadWidth(int quad);   // pixels; 0 when unbound
int QuadHeight(int quad);  // pixels; 0 when unbound
int QuadAngle(int quad);   // stored turn in angle units; 0 when unbound
bool QuadFiltering();      // true after SetQuadFiltering with a non-zero mode
bool QuadBlockOpen();      // between BeginQuads and EndQuads

const uint32_t* BlendBuffer();  // nullptr until the first BeginBlending
bool DrawingToBlendBuffer();    // the blend buffer is the drawing target
int BlendTable(int i, int j);   // T[i][j], i and j 0..255
