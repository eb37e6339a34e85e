// Skipped pixels: every drawing operation leaves the frame alone, and drawing comes back after.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/draw/Canvas.h"
#include "platform/Presentation.h"
#include "tests/platform/canvas_fixture.h"

namespace {

using namespace canvas_fixture;

class PixelsSkippedTest : public CanvasTest {};

TEST_F(PixelsSkippedTest, ClearingDrawingBlendingAndQuadsChangeNoPixel) {
  LoadFilled(1, 32, 32, 0x00FF00, 1);
  LoadFilled(2, 32, 32, 0x0000FF, 4);
  BindQuad(0, 2);
  ClearFrame(10, 20, 30);
  const uint32_t before = BackBuffer()[0];
  auto untouched = [&] {
    return std::all_of(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight,
                       [&](uint32_t p) { return p == before; });
  };
  SetPixelsSkipped(true);
  ClearFrame(255, 0, 0);
  DrawPicture(1, 0, 0);
  ASSERT_TRUE(BeginBlending());
  DrawBlendedPicture(1, 0, 0, 255);
  EndBlending();
  BeginQuads();
  DrawQuad(0, 0, 0, 255);
  EndQuads();
  EXPECT_TRUE(untouched());

  SetPixelsSkipped(false);
  ClearFrame(255, 0, 0);
  EXPECT_EQ(BackBuffer()[0] & 0xFFFFFF, 0xFF0000u);
  BeginQuads();
  DrawQuad(0, 0, 0, 255);
  EndQuads();
  EXPECT_EQ(BackBuffer()[kScreenWidth + 1] & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
