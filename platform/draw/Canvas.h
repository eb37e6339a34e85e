// The software frame of the current run: back buffer, blend buffer, picture and quad registries,
// gamma ramps. Realisations and tests reach the drawing state through these; scenes use
// Presentation.h only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/Gamma.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The 640 x 480 XRGB back buffer (0x00RRGGBB), row after row.
uint32_t* BackBuffer();
// The ramp in force (changed by SetScreenGamma mode 0) and the recorded reference.
const GammaRamp& RampInForce();
const GammaRamp& ReferenceRamp();
// While false, DrawPicture and DrawKeyedPicture draw nothing (the show's window lost the focus).
void SetDisplayActive(bool active);
// While true, clearing, drawing, blending and quads change no pixel; everything else (pictures,
// quads, the ramp, the targets) goes on as usual. For tools that follow the show's course without
// looking at it (the folder check); the show never sets it.
void SetPixelsSkipped(bool skipped);
// Makes the back buffer the drawing target again (end of PresentFrame).
void ResetDrawingTarget();
// Frees every picture and the blend buffer and puts the identity ramp in force (CloseShowScreen).
void FreeAllPictures();
// A frame as its rows, 640 pixels each. Rows nobody has drawn over since a clear or a picture across
// the whole width are read from the picture or a row of the colour, not written out first.
struct FrameRows {
  const uint32_t* row[kScreenHeight];
};
// The frame as it would be shown now. Valid until the next drawing operation.
const FrameRows& ShownRows();
// The row after the run of rows from y on that lie end to end in memory.
inline int RunEnd(const FrameRows& frame, int y) {
  int end = y + 1;
  while (end < kScreenHeight && frame.row[end] == frame.row[end - 1] + kScreenWidth) ++end;
  return end;
}
// The frame's pixels in one block: the rows themselves when they lie end to end, else copied into
// scratch (which then holds kScreenWidth * kScreenHeight pixels).
const uint32_t* GatherRows(const FrameRows& frame, std::vector<uint32_t>& scratch);
// CopyThroughRamp of every row into dst, whose rows lie dstPitch pixels apart.
void CopyRowsThroughRamp(const FrameRows& frame, uint32_t* dst, size_t dstPitch,
                         const GammaRamp& ramp);
// Copies count pixels from src to dst, each channel mapped through the ramp (entry >> 8).
void CopyThroughRamp(const uint32_t* src, uint32_t* dst, size_t count, const GammaRamp& ramp);
// The same copy into R, G, B, A bytes (A = 255), as a browser's ImageData holds them.
void CopyThroughRampToRgba(const uint32_t* src, uint32_t* dst, size_t count, const GammaRamp& ramp);
