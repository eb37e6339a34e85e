// Pictures on the software canvas: registry, colour key, clipping and the visibility rule.
#include "canvas_fixture.h"

using namespace canvas_fixture;

namespace {

// Each test loads small pictures under numbers of its choice, draws them and reads single pixels
// back with At, while CountNot catches pixels that landed anywhere else. Counting against colour 0
// works because a fresh run starts with a black target and because pixels made by Numbered have a
// low byte of 1, so none of them is black.
class PicturesTest : public CanvasTest {};

TEST_F(PicturesTest, LoadedPictureKeepsItsSizeModeNameAndBlackKey) {
  Load(7, 5, 3, Numbered(5, 3), 1);
  EXPECT_TRUE(PictureLoaded(7));
  EXPECT_EQ(GetPictureWidth(7), 5);
  EXPECT_EQ(PictureHeight(7), 3);
  EXPECT_EQ(PictureMode(7), 1);
  EXPECT_EQ(PictureKey(7), 0u);
  EXPECT_NE(PictureFile(7).find("picture7.scr"), std::string::npos);
  // Numbers below stay empty and answer 0.
  EXPECT_FALSE(PictureLoaded(6));
  // Number 6 lies below the loaded 7 and -1 lies outside the numbering; both must answer 0.
  EXPECT_EQ(GetPictureWidth(6), 0);
  EXPECT_EQ(GetPictureWidth(-1), 0);
}

TEST_F(PicturesTest, DrawPictureCopiesEveryPixelInPlace) {
  Load(0, 5, 3, Numbered(5, 3));
  DrawPicture(0, 10, 20);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(10 + x, 20 + y), Numbered(5, 3)[y * 5 + x]);
  // 5 x 3 pixels, none of them black, so a count above 15 would mean that something was drawn
  // outside the rectangle.
  EXPECT_EQ(CountNot(0), 15);
}

TEST_F(PicturesTest, KeyedPictureLeavesOutExactlyTheKeyColour) {
  // Row 0: key, near-key, other; the target is pre-filled so left-out pixels show.
  const std::vector<uint32_t> pixels = {0xFEFEFE, 0xFEFEFF, 0x000000,
                                        0xFFFFFF, 0xFEFEFE, 0x123456};
  Load(65, 3, 2, pixels);
  SetPictureKey(65, 254, 254, 254);
  EXPECT_EQ(PictureKey(65), 0xFEFEFEu);
  ClearFrame(1, 2, 3);
  DrawKeyedPicture(65, 0, 0);
  EXPECT_EQ(At(0, 0), 0x010203u);
  // Blue is one level off the key, so the match has to be exact, without tolerance.
  EXPECT_EQ(At(1, 0), 0xFEFEFFu);
  EXPECT_EQ(At(2, 0), 0x000000u);  // black is an ordinary colour under another key
  EXPECT_EQ(At(0, 1), 0xFFFFFFu);
  EXPECT_EQ(At(1, 1), 0x010203u);
  EXPECT_EQ(At(2, 1), 0x123456u);
  // The opaque copy ignores the key.
  DrawPicture(65, 0, 0);
  EXPECT_EQ(At(0, 0), 0xFEFEFEu);
}

TEST_F(PicturesTest, NewPictureKeyIsBlackAndReloadResetsIt) {
  Load(3, 2, 1, {0x000000, 0x00FF00});
  ClearFrame(9, 9, 9);
  DrawKeyedPicture(3, 0, 0);
  EXPECT_EQ(At(0, 0), 0x090909u);
  EXPECT_EQ(At(1, 0), 0x00FF00u);
  SetPictureKey(3, 0, 255, 0);
  // Loading over a number still in use, with no FreePicture between, must also drop the green key
  // set above.
  Load(3, 2, 1, {0x000000, 0x00FF00});
  EXPECT_EQ(PictureKey(3), 0u);
}

TEST_F(PicturesTest, KeyComponentOutsideTheLevelsMakesNothingTransparent) {
  Load(3, 1, 1, {0x000000});
  // Cut down to a byte, 256 would become 0 and the key would be black, hiding the only pixel. The
  // black pixel must instead replace the 0x090909 background.
  SetPictureKey(3, 256, 0, 0);
  ClearFrame(9, 9, 9);
  DrawKeyedPicture(3, 0, 0);
  EXPECT_EQ(At(0, 0), 0u);
}

// Each case places a 4 x 3 numbered picture and states the picture pixels that must land.
struct ClipCase {
  int x, y;
  int visibleColumns, visibleRows;  // 0: nothing drawn
};

TEST_F(PicturesTest, ClippingAtAllFourEdgesAndTheVisibilityRule) {
  const ClipCase cases[] = {
      {0, 0, 4, 3},     {636, 477, 4, 3},  {637, 0, 3, 3},   {639, 0, 1, 3},  {640, 0, 0, 0},
      {-1, 0, 3, 3},    {-3, 0, 1, 3},     {-4, 0, 0, 0},    {0, 478, 4, 2},  {0, 479, 4, 1},
      {0, 480, 0, 0},   {0, -2, 4, 1},     {0, -3, 0, 0},    {-3, -2, 1, 1},  {639, 479, 1, 1},
      {100000, 0, 0, 0}, {-100000, 5, 0, 0}, {5, -100000, 0, 0},
  };
  const auto pixels = Numbered(4, 3);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    for (int keyed = 0; keyed < 2; ++keyed) {
      RunContext fresh;  // a new run per case
      Load(0, 4, 3, pixels);
      // No numbered pixel equals the default black key, so both ways of drawing must give the same
      // result.
      if (keyed) DrawKeyedPicture(0, c.x, c.y); else DrawPicture(0, c.x, c.y);
      EXPECT_EQ(CountNot(0), c.visibleColumns * c.visibleRows);
      for (int py = 0; py < 3; ++py) {
        for (int px = 0; px < 4; ++px) {
          const int sx = c.x + px, sy = c.y + py;
          // At does not check its range: x = 640 in row 0 would read pixel (0, 1) instead, so
          // positions off the screen are skipped.
          if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight) continue;
          EXPECT_EQ(At(sx, sy), pixels[py * 4 + px]);
        }
      }
    }
  }
}

TEST_F(PicturesTest, InactiveDisplayDrawsNoPicturesButClearsAndBlends) {
  Load(0, 2, 2, Numbered(2, 2));
  SetDisplayActive(false);
  DrawPicture(0, 0, 0);
  DrawKeyedPicture(0, 0, 0);
  EXPECT_EQ(CountNot(0), 0);
  DrawBlendedPicture(0, 0, 0, 255);
  EXPECT_GT(CountNot(0), 0);
  SetDisplayActive(true);
  DrawPicture(0, 10, 10);
  EXPECT_EQ(At(11, 11), Numbered(2, 2)[3]);
}

TEST_F(PicturesTest, FreedAndEmptyNumbersDrawNothing) {
  Load(2, 2, 2, Numbered(2, 2));
  FreePicture(2);
  EXPECT_FALSE(PictureLoaded(2));
  EXPECT_EQ(GetPictureWidth(2), 0);
  // A number just freed, one never loaded, a negative one and one far beyond those in use.
  for (int n : {2, 3, -5, 1 << 30}) {
    DrawPicture(n, 0, 0);
    DrawKeyedPicture(n, 0, 0);
    DrawBlendedPicture(n, 0, 0, 100);
    SetPictureKey(n, 1, 2, 3);
    FreePicture(n);
  }
  EXPECT_EQ(CountNot(0), 0);
}

TEST_F(PicturesTest, RegistryGrowsWithTheNumbersUsedAndFreeAllEmptiesIt) {
  // The high number comes first, so 5 then fills a place below the highest one used.
  Load(280, 1, 1, {0x010101});
  Load(5, 1, 1, {0x020202});
  EXPECT_TRUE(PictureLoaded(280));
  EXPECT_TRUE(PictureLoaded(5));
  SetScreenGamma(0, 0, 0, 1);
  FreeAllPictures();
  EXPECT_FALSE(PictureLoaded(280));
  EXPECT_FALSE(PictureLoaded(5));
  // Freeing all pictures must also leave the ramp's top red entry at the 16-bit maximum, despite
  // the gamma set before.
  EXPECT_EQ(RampInForce().red[255], 65535);
}

TEST_F(PicturesTest, ClearFrameFillsTheWholeTarget) {
  ClearFrame(0x12, 0x34, 0x56);
  EXPECT_EQ(CountNot(0x123456), 0);
  // 300 becomes 255 and -4 becomes 0, giving 0xFF00FF; keeping just the low byte would give 0x2C
  // and 0xFC instead.
  ClearFrame(300, -4, 255);  // components are held to 0..255
  EXPECT_EQ(CountNot(0xFF00FF), 0);
}

}  // namespace
