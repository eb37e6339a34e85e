// Clears and pictures across the whole width are written out only when something needs the
// pixels: every sequence must still leave exactly the pixels that drawing each step at once gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/Presentation.h"
#include "tests/platform/canvas_fixture.h"

namespace {

using namespace canvas_fixture;

// The frame as drawing each step at once leaves it.
struct Eager {
  std::vector<uint32_t> px = std::vector<uint32_t>(size_t(kScreenWidth) * kScreenHeight, 0);
  void Fill(uint32_t c) { std::fill(px.begin(), px.end(), c); }
  void Copy(const std::vector<uint32_t>& pic, int w, int h, int x, int y, bool keyed = false) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const int sx = x + c, sy = y + r;
        const uint32_t p = pic[size_t(r) * w + c];
        if (sx < 0 || sy < 0 || sx >= kScreenWidth || sy >= kScreenHeight || (keyed && p == 0)) continue;
        px[size_t(sy) * kScreenWidth + sx] = p;
      }
  }
};

class FrameBaseTest : public CanvasTest {
 protected:
  // Picture 1: 700 x 300 numbered; 2: 640 x 480 numbered, shifted; 3: 40 x 20 keyed sprite;
  // 4: 200 x 30 keyed line of text, wide enough to read its keyed pixels from an unwritten base.
  void SetUp() override {
    wide_ = Numbered(700, 300);
    full_ = Numbered(640, 480);
    for (uint32_t& p : full_) p ^= 0x800000;
    sprite_.assign(40 * 20, 0x00AA00);
    for (int i = 0; i < 40; ++i) sprite_[i] = 0;  // first row transparent
    line_ = Numbered(200, 30);
    for (size_t i = 0; i < line_.size(); ++i) {
      line_[i] = i < 200 || i % 3 == 0 ? 0 : line_[i] | 0x400000;  // keyed: the first row, every third
    }
    Load(1, 700, 300, wide_);
    Load(2, 640, 480, full_);
    Load(3, 40, 20, sprite_);
    Load(4, 200, 30, line_);
    // The pictures as loaded (24-bit files: the numbers keep their low 24 bits).
    wide_.assign(PicturePixels(1), PicturePixels(1) + wide_.size());
    full_.assign(PicturePixels(2), PicturePixels(2) + full_.size());
  }
  std::vector<uint32_t> wide_, full_, sprite_, line_;
};

TEST_F(FrameBaseTest, EverySequenceLeavesTheEagerPixels) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::function<void(Eager&)> expect;
  };
  const std::vector<Case> cases = {
      {"clear, whole screen covered", [] { ClearFrame(0, 0, 0); DrawPicture(2, 0, 0); },
       [&](Eager& e) { e.Fill(0); e.Copy(full_, 640, 480, 0, 0); }},
      {"clear, picture dropping in from above",
       [] { ClearFrame(9, 8, 7); DrawPicture(2, 0, -130); },
       [&](Eager& e) { e.Fill(0x090807); e.Copy(full_, 640, 480, 0, -130); }},
      {"picture sliding down over the next one",
       [] { DrawPicture(2, 0, 0); DrawPicture(1, -30, 210); },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(wide_, 700, 300, -30, 210); }},
      {"wider picture clipped at both sides, then a narrower one",
       [] { ClearFrame(1, 2, 3); DrawPicture(1, -60, 100); DrawPicture(3, 600, 95); },
       [&](Eager& e) { e.Fill(0x010203); e.Copy(wide_, 700, 300, -60, 100); e.Copy(sprite_, 40, 20, 600, 95); }},
      {"keyed sprite over a laid picture",
       [] { ClearFrame(0, 0, 0); DrawPicture(2, 0, 0); DrawKeyedPicture(3, 300, 470); },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 300, 470, true); }},
      {"a clear after a picture wins", [] { DrawPicture(2, 0, 0); ClearFrame(255, 0, 0); },
       [&](Eager& e) { e.Fill(0xFF0000); }},
      {"three layers, each covering less",
       [] { ClearFrame(0, 0, 5); DrawPicture(2, 0, -300); DrawPicture(1, -10, 400); },
       [&](Eager& e) { e.Fill(5); e.Copy(full_, 640, 480, 0, -300); e.Copy(wide_, 700, 300, -10, 400); }},
      {"sprite on a clear, then a picture over the rows below it",
       [] { ClearFrame(1, 2, 3); DrawKeyedPicture(3, 300, 10); DrawPicture(2, 0, 200); },
       [&](Eager& e) { e.Fill(0x010203); e.Copy(sprite_, 40, 20, 300, 10, true); e.Copy(full_, 640, 480, 0, 200); }},
      {"sprites on two bands of a laid picture",
       [] { DrawPicture(2, 0, 0); DrawKeyedPicture(3, 0, -5); DrawKeyedPicture(3, 620, 300); },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 0, -5, true); e.Copy(sprite_, 40, 20, 620, 300, true); }},
      // The next frame's background laid again: the rows drawn on under the last one are written
      // again only where they were drawn on, and shown from the picture where nothing is drawn now.
      {"the same picture laid again over moved sprites",
       [] {
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 100, 50); DrawKeyedPicture(3, 300, 52);
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 110, 55);
       },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 110, 55, true); }},
      {"the same clear laid again",
       [] { ClearFrame(1, 2, 3); DrawKeyedPicture(3, 5, 5); ClearFrame(1, 2, 3); DrawKeyedPicture(3, 20, 10); },
       [&](Eager& e) { e.Fill(0x010203); e.Copy(sprite_, 40, 20, 20, 10, true); }},
      {"kept rows drawn on in other columns, three frames",
       [] {
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 0, 100);
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 600, 100); DrawKeyedPicture(3, 300, 90);
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 310, 95);
       },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 310, 95, true); }},
      {"kept rows drawn on across most of their width",
       [] {
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 0, 100); DrawKeyedPicture(3, 600, 100);
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 300, 105);
       },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 300, 105, true); }},
      {"kept rows drawn on in three places far apart, then between them",
       [] {
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 0, 100); DrawKeyedPicture(3, 300, 102);
         DrawKeyedPicture(3, 600, 104);
         DrawPicture(2, 0, 0); DrawKeyedPicture(3, 150, 103); DrawKeyedPicture(3, 450, 99);
       },
       [&](Eager& e) {
         e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 150, 103, true); e.Copy(sprite_, 40, 20, 450, 99, true);
       }},
      // A wide keyed picture over rows the base lies on unwritten takes its keyed pixels from the
      // base and has the base written around it (the credits over the farewell's background).
      {"wide keyed picture over a laid picture, then a sprite over it",
       [] { DrawPicture(2, 0, 0); DrawKeyedPicture(4, 100, 50); DrawKeyedPicture(3, 120, 60); },
       [&](Eager& e) {
         e.Copy(full_, 640, 480, 0, 0); e.Copy(line_, 200, 30, 100, 50, true); e.Copy(sprite_, 40, 20, 120, 60, true);
       }},
      {"wide keyed picture over rows a sprite wrote first",
       [] { DrawPicture(2, 0, 0); DrawKeyedPicture(3, 400, 60); DrawKeyedPicture(4, 300, 50); },
       [&](Eager& e) {
         e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 400, 60, true); e.Copy(line_, 200, 30, 300, 50, true);
       }},
      {"wide keyed pictures over the same picture laid again, moved",
       [] {
         DrawPicture(2, 0, 0); DrawKeyedPicture(4, 100, 50); DrawKeyedPicture(3, 500, 52);
         DrawPicture(2, 0, 0); DrawKeyedPicture(4, 150, 55); DrawKeyedPicture(4, 10, 70);
       },
       [&](Eager& e) {
         e.Copy(full_, 640, 480, 0, 0); e.Copy(line_, 200, 30, 150, 55, true); e.Copy(line_, 200, 30, 10, 70, true);
       }},
      {"wide keyed pictures on a clear, cut at the screen's edges",
       [] { ClearFrame(1, 2, 3); DrawKeyedPicture(4, -50, 460); DrawKeyedPicture(4, 500, -10); },
       [&](Eager& e) {
         e.Fill(0x010203); e.Copy(line_, 200, 30, -50, 460, true); e.Copy(line_, 200, 30, 500, -10, true);
       }},
      {"wide keyed picture across the edge of a picture laid over part of the clear",
       [] { ClearFrame(1, 2, 3); DrawPicture(1, -30, 100); DrawKeyedPicture(4, 100, 90); },
       [&](Eager& e) {
         e.Fill(0x010203); e.Copy(wide_, 700, 300, -30, 100); e.Copy(line_, 200, 30, 100, 90, true);
       }},
      {"a picture laid again elsewhere is another base",
       [] { DrawPicture(1, -30, 0); DrawKeyedPicture(3, 200, 20); DrawPicture(1, -30, 100); },
       [&](Eager& e) {
         e.Copy(wide_, 700, 300, -30, 0); e.Copy(sprite_, 40, 20, 200, 20, true); e.Copy(wide_, 700, 300, -30, 100);
       }},
      // Each frame clears before it lays the background: the clear, covered whole before it wrote
      // anything, leaves the target as the background left it, so the rows are kept.
      {"the background laid again over the frame's clear",
       [] {
         ClearFrame(0, 0, 0); DrawPicture(2, 0, 0); DrawKeyedPicture(3, 100, 50);
         ClearFrame(0, 0, 0); DrawPicture(2, 0, 0); DrawKeyedPicture(3, 110, 55);
       },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 110, 55, true); }},
      {"a clear drawn on before the background comes back is a base of its own",
       [] {
         ClearFrame(0, 0, 0); DrawPicture(2, 0, 0); DrawKeyedPicture(3, 100, 50);
         ClearFrame(1, 2, 3); DrawKeyedPicture(3, 300, 50); DrawPicture(2, 0, 0);
         DrawKeyedPicture(3, 500, 52);
       },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); e.Copy(sprite_, 40, 20, 500, 52, true); }},
      {"a background covering only part of the clear before it",
       [] {
         ClearFrame(0, 0, 0); DrawPicture(1, -30, 100); DrawKeyedPicture(3, 100, 150);
         ClearFrame(1, 2, 3); DrawPicture(1, -30, 100);
       },
       [&](Eager& e) { e.Fill(0x010203); e.Copy(wide_, 700, 300, -30, 100); }},
      // Last: it leaves picture 2 replaced.
      {"picture freed and its number reloaded before the frame is read",
       [this] { DrawPicture(2, 0, 0); FreePicture(2); LoadFilled(2, 640, 480, 0x123456); },
       [&](Eager& e) { e.Copy(full_, 640, 480, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight, 0u);
    Eager e;
    c.draw();
    c.expect(e);
    // The frame as shown reads unwritten rows where they lie; then written out, it is the same.
    int wrongShown = 0, wrong = 0;
    const FrameRows& shown = ShownRows();
    for (size_t i = 0; i < e.px.size(); ++i) wrongShown += shown.row[i / 640][i % 640] != e.px[i];
    for (size_t i = 0; i < e.px.size(); ++i) wrong += BackBuffer()[i] != e.px[i];
    EXPECT_EQ(wrongShown, 0);
    EXPECT_EQ(wrong, 0);
  }
}

// The blend buffer laid on the back buffer: shown where it lies, and a later mix leaves the pixels
// the back buffer still reads untouched.
TEST_F(FrameBaseTest, MixesFrameAfterFrameKeepTheShownPixels) {
  auto mixed = [](uint32_t s, uint32_t d, int level) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
      const int v = BlendTable((s >> shift) & 255, level) + BlendTable((d >> shift) & 255, 256 - level);
      out |= uint32_t(std::min(v, 255)) << shift;
    }
    return out;
  };
  const uint32_t first = mixed(0x00AA00, 0, 200);
  ASSERT_TRUE(BeginBlending());
  DrawBlendedPicture(3, 10, 10, 200);  // the sprite's rows 1..19 land on rows 11..29
  EndBlending();
  ResetDrawingTarget();
  EXPECT_EQ(ShownRows().row[15][15], first);
  EXPECT_EQ(ShownRows().row[10][15], 0u);  // its black first row is left out

  ASSERT_TRUE(BeginBlending());
  DrawBlendedPicture(3, 12, 12, 100);
  // The back buffer still holds the last frame, not this mix.
  EXPECT_EQ(At(15, 15), first);
  EndBlending();
  EXPECT_EQ(ShownRows().row[15][15], mixed(0x00AA00, first, 100));
  EXPECT_EQ(ShownRows().row[15][11], first);  // left of the second mix: carried over
  EXPECT_EQ(ShownRows().row[12][30], first);  // its black first row keeps the pixel under it
  EXPECT_EQ(ShownRows().row[0][0], 0u);
  EXPECT_EQ(At(15, 15), mixed(0x00AA00, first, 100));
  EXPECT_EQ(At(15, 11), first);

  // Drawn into between frames, the back buffer has the blend buffer's pixels under the sprite.
  ASSERT_TRUE(BeginBlending());
  DrawBlendedPicture(3, 12, 12, 100);
  EndBlending();
  DrawKeyedPicture(3, 100, 100);
  const uint32_t twice = mixed(0x00AA00, mixed(0x00AA00, first, 100), 100);
  EXPECT_EQ(ShownRows().row[15][15], twice);
  EXPECT_EQ(ShownRows().row[101][100], 0x00AA00u);
  EXPECT_EQ(At(15, 15), twice);
}

TEST_F(FrameBaseTest, BlendBufferAndQuadsSeeTheLaidBase) {
  ASSERT_TRUE(BeginBlending());
  ClearFrame(0, 0, 0);
  DrawPicture(2, 0, 0);
  DrawBlendedPicture(3, 0, 0, 255);  // mixes onto the laid picture, not onto stale pixels
  EndBlending();
  auto mixed = [](uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
      const int v = BlendTable((s >> shift) & 255, 255) + BlendTable((d >> shift) & 255, 1);
      out |= uint32_t(std::min(v, 255)) << shift;
    }
    return out;
  };
  EXPECT_EQ(At(5, 0), full_[5]);  // the sprite's black row is skipped by the mix
  EXPECT_EQ(At(5, 1), mixed(0x00AA00, full_[640 + 5]));
  EXPECT_EQ(At(100, 100), full_[100 * 640 + 100]);

  LoadFilled(4, 32, 32, 0x0000FF, 4);  // a texture
  BindQuad(0, 4);
  ClearFrame(0, 50, 0);
  BeginQuads();
  DrawQuad(0, 10, 10, 255);
  EndQuads();
  const FrameRows& shown = ShownRows();  // only the quad's rows were written out
  EXPECT_EQ(shown.row[0][0], 0x003200u);
  EXPECT_EQ(shown.row[20][20], 0x0000FFu);
  EXPECT_EQ(shown.row[20][100], 0x003200u);
  EXPECT_EQ(shown.row[479][639], 0x003200u);
  EXPECT_EQ(At(0, 0), 0x003200u);
  EXPECT_EQ(At(20, 20), 0x0000FFu);
  EXPECT_EQ(At(639, 479), 0x003200u);
}

// A large quad over rows the base has not written reads the base where it lies and has it written
// only around itself; it must leave the pixels that drawing over the written-out base leaves.
TEST_F(FrameBaseTest, LargeQuadsOverAnUnwrittenBaseDrawAsOverTheWrittenOne) {
  std::vector<uint32_t> texture = Numbered(64, 64);
  for (size_t i = 0; i < texture.size(); i += 5) texture[i] = 0;  // the key, scattered
  Load(4, 64, 64, texture, 4);
  BindQuad(0, 4);
  struct Case {
    const char* name;
    std::function<void()> before;  // the frame up to the quad
    int size, angle, x, y, alpha;
  };
  const auto clearBlack = [] { ClearFrame(0, 0, 0); };
  const auto picture = [] { DrawPicture(2, 0, 0); };
  const std::vector<Case> cases = {
      {"the pulse: opaque over black, the key's colour", clearBlack, 700, 275, -30, -110, 255},
      {"smaller and translucent over black", clearBlack, 400, 268, 120, 40, 200},
      {"over another colour", [] { ClearFrame(9, 80, 7); }, 500, 265, 70, -10, 255},
      {"over a picture", picture, 600, 272, 20, -60, 131},
      {"over a picture laid again, sprites drawn on it last frame",
       [] { DrawPicture(2, 0, 0); DrawKeyedPicture(3, 10, 200); DrawKeyedPicture(3, 500, 205);
            DrawKeyedPicture(3, 250, 300);
            ResetDrawingTarget(); ShownRows(); DrawPicture(2, 0, 0); },
       300, 270, 200, 100, 255},
      {"over rows a sprite wrote first", [] { ClearFrame(1, 2, 3); DrawKeyedPicture(3, 300, 150); },
       350, 274, 150, 60, 90},
      {"off the screen's corner", picture, 520, 271, 400, 300, 255},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> wanted, shownWanted;
    for (const bool writtenFirst : {true, false}) {
      ClearFrame(77, 66, 55);  // a frame of other pixels before each
      At(0, 0);
      ResetDrawingTarget();
      c.before();
      if (writtenFirst) At(0, 0);  // reading the frame writes the base out
      BeginQuads();
      SizeQuad(0, c.size, c.size);
      TurnQuad(0, c.angle, 0);
      DrawQuad(0, c.x, c.y, c.alpha);
      EndQuads();
      const FrameRows& rows = ShownRows();
      std::vector<uint32_t> shown;
      for (int y = 0; y < kScreenHeight; ++y) {
        shown.insert(shown.end(), rows.row[y], rows.row[y] + kScreenWidth);
      }
      std::vector<uint32_t> frame(BackBuffer(), BackBuffer() + shown.size());
      ResetDrawingTarget();
      if (writtenFirst) {
        wanted = frame, shownWanted = shown;
        continue;
      }
      EXPECT_TRUE(shown == shownWanted) << c.name << ": the frame as shown";
      EXPECT_TRUE(frame == wanted) << c.name << ": the frame written out";
    }
  }
}

}  // namespace
