// The drawing state shared by the canvas, picture, blending, quad and gamma files of platform/.
#pragma once
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/draw/Gamma.h"

// Pixels of one loaded picture. Pictures and the quads bound to them share it, so freeing or
// reloading a picture never leaves a quad pointing at released memory.
struct PictureData {
  int width = 0;                  // pixels, 1..16384
  int height = 0;                 // pixels, 1..16384
  uint32_t key = 0;               // transparent colour, 0x00RRGGBB
  std::vector<uint32_t> pixels;   // 0x00RRGGBB, row after row from the top
};

// Highest picture or quad number the registries take; higher numbers stay empty, so a stray
// number can never make a registry swallow the memory.
constexpr int kMaxRegistryNumber = 65535;

// One entry of the picture registry; empty while data is null.
struct PictureRecord {
  std::shared_ptr<PictureData> data;  // null: the number is empty
  int16_t width = 0;                  // pixels
  int16_t height = 0;                 // pixels
  int mode = 0;                       // load mode: 0 ordinary, 1 system memory, 4 texture
  std::string file;                   // name the picture was loaded from
};

// What the drawing target holds under everything drawn since, not yet written: a clearing colour
// over the whole target, the rows of an opaque picture that covers whole rows, or the blend
// buffer's pixels laid on the back buffer. Most frames clear the screen and then cover it with a
// picture, or lay one picture over most of another; rows covered again before anyone looks are
// never written twice. Whatever reads or draws into the target writes the base out first
// (DrawingTarget, BackBuffer); a drawing that knows its rows writes out only those
// (DrawingTargetRows), and showing the frame reads the rest where they lie.
// The same picture or colour laid again (the next frame's background) keeps the rows written under
// the last one: they hold the base but for the columns drawn over then, and only those columns are
// written again when the row is drawn on.
// The columns drawn on one row: up to two pieces, from..to - 1 each, the first left of the
// second; the second is empty (from == to) while one piece holds them all. Drawings far apart on
// a row (petals, a burst's stars on both sides of it) stay two pieces, so a row written again
// later gets only those columns, not all between them.
struct DrawnColumns {
  int16_t from[2] = {}, to[2] = {};
  void Set(int left, int right);  // one piece
  void Add(int left, int right);  // joins the piece it touches or lies nearest
  int Width() const { return to[0] - from[0] + to[1] - from[1]; }
};

struct FrameBase {
  bool pending = false;
  uint32_t* target = nullptr;                  // the buffer it lies on
  int top = 0, bottom = 0;                     // the rows it covers
  std::bitset<kScreenHeight> written{};        // rows written into the target, drawn on since
  std::bitset<kScreenHeight> kept{};           // rows written under an earlier laying of this base
  DrawnColumns drawn[kScreenHeight] = {};      // on written and kept rows, the columns drawn on
  uint32_t colour = 0;                         // the rows' colour, when there is no source
  const uint32_t* source = nullptr;            // else the pixel on column 0 of row top
  int stride = 0;                              // pixels from one source row to the next
  int columns = 0;                             // pixels a row, the target's width
  std::shared_ptr<const PictureData> picture{};  // the picture the source lies in, or null
};

// The software frame and everything drawn into it; a new one is a program-start canvas: black
// buffers, no pictures, the identity ramp in force and an all-zero reference.
struct CanvasState {
  CanvasState();

  std::vector<uint32_t> backBuffer;        // kScreenWidth * kScreenHeight XRGB pixels
  std::unique_ptr<uint32_t[]> blendBuffer; // same size; null until the first BeginBlending
  // A second blend buffer, swapped with the first when a mix must leave the old pixels untouched
  // for the back buffer's base; null until then.
  std::unique_ptr<uint32_t[]> spareBlendBuffer;
  uint32_t* target = nullptr;              // back buffer or blend buffer
  FrameBase base;                          // laid on target, not yet written
  // The base that base was laid over, as the target holds it, while base has written nothing (the
  // background under the next frame's clear); not pending: none.
  FrameBase coveredBase;
  FrameRows shown;                         // the rows ShownRows answered last
  std::vector<uint32_t> colourRow;         // a row of the base's colour, for shown rows
  bool displayActive = true;               // false: DrawPicture / DrawKeyedPicture draw nothing
  bool pixelsSkipped = false;              // true: no drawing operation touches a pixel
  GammaRamp rampInForce;                   // the ramp the next frame is shown through
  GammaRamp referenceRamp;                 // all zero until SetScreenGamma(.., mode != 0)
  std::vector<PictureRecord> pictures;     // indexed by picture number, grows with the numbers used
};

// The current run's canvas.
CanvasState& Canvas();

// The picture under a number, or null when the number is empty (negative numbers are empty).
PictureRecord* FindPicture(int picture);

// The part of a width x height picture placed at (x, y) that lies on the 640 x 480 target.
struct ClipBox {
  int srcX, srcY;      // first picture pixel drawn
  int dstX, dstY;      // where it lands on the target
  int width, height;   // pixels drawn per row, rows drawn
};
// Nothing is visible when x >= 640, y >= 480, x <= -width or y <= -height; false then.
bool ClipPicture(int width, int height, int x, int y, ClipBox& box);

// Lays a clearing colour over the whole target.
void LayBaseColour(uint32_t colour);
// Lays an opaque picture placed as box, which spans the target's whole width; the rows of the base
// before it that it leaves uncovered are written out.
void LayBasePicture(const std::shared_ptr<PictureData>& picture, const ClipBox& box);
// Lays the 640 x 480 pixels at rows (the blend buffer) over the whole back buffer, and makes the
// back buffer the target.
void LayBaseBuffer(const uint32_t* rows);
// True when the base's pixels lie in the 640 x 480 buffer at pixels.
bool BaseReads(const uint32_t* pixels);
// Writes the base out; the target then holds every pixel drawn so far.
void WriteOutBase();
// The target to draw into, with the base written out.
uint32_t* DrawingTarget();
// The target to draw into rows top..bottom - 1 and columns left..right - 1 of (clipped to the
// screen), with the base written out on those rows (on a row kept from the base's last laying,
// only the columns drawn on then).
uint32_t* DrawingTargetRows(int top, int bottom, int left = 0, int right = kScreenWidth);

// What a drawing drew on each row: up to two pieces, columns from..to - 1 (empty: from >= to).
struct RowPieces {
  int16_t from[2][kScreenHeight];
  int16_t to[2][kScreenHeight];
};
// For a drawing on rows top..bottom - 1 of the target that reports afterwards what it drew
// (BaseRowsDrawn): where it reads the pixels under it, row by row. A row the base lies on unwritten
// is read from the base (its colour's row or its picture's row, at column 0) and not written out
// now; null: the target holds the row. False, with nothing set, when no base lies on the target
// (or it is narrower than the screen): the drawing then takes DrawingTargetRows.
bool BaseUnderRows(int top, int bottom, const uint32_t* under[kScreenHeight]);
// After that drawing: the base written on the rows read from it, around what was drawn there.
void BaseRowsDrawn(int top, int bottom, const uint32_t* const under[kScreenHeight],
                   const RowPieces& pieces);

// The blend table: T[i][j] = (i * 256) / (65280 / (j + 1)), both divisions on integers.
// Entries reach 256 (T[255][255]), so they need 16 bits.
const uint16_t* BlendTableRow(int i);  // 256 entries, j = 0..255
