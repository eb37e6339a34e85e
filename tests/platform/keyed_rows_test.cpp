// Keyed copies wider than one vector: every pixel left out or copied, clipped rows included, with
// the loop of each vector level this processor runs. A wide picture over the clear reads its keyed
// pixels from the clear's colour, which is not yet written: those must show the colour too.
#include <random>
#include <vector>

#include "canvas_fixture.h"
#include "platform/draw/VectorLevel.h"

using namespace canvas_fixture;

namespace {

class KeyedRowsTest : public CanvasTest {
 protected:
  void TearDown() override { HoldVectorLevel(VectorLevel::k512); }
};

TEST_F(KeyedRowsTest, WidePicturesLeaveOutExactlyTheKeyedPixelsWhereverTheyLand) {
  std::mt19937 random(4);
  // Rows of two eights, a four and a tail of three; and a wide one, of 25 eights and a tail.
  for (const int w : {23, 203}) {
    const int h = 5;
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t& p : pixels) p = random() % 3 == 0 ? 0x00FE01FEu : (random() & 0xFFFFFFu);
    Load(7, w, h, pixels);
    SetPictureKey(7, 254, 1, 254);
    for (int vectors = 0; vectors <= int(ProcessorVectorLevel()); ++vectors) {
      HoldVectorLevel(VectorLevel(vectors));
      for (const int x : {0, 101, -9, 630}) {  // whole, at an odd column, clipped left and right
        SCOPED_TRACE(testing::Message() << w << " wide at x " << x << ", vector level " << vectors);
        ClearFrame(3, 4, 5);
        DrawKeyedPicture(7, x, 200);
        int drawn = 0;
        for (int py = 0; py < h; ++py) {
          for (int px = 0; px < w; ++px) {
            const int sx = x + px;
            if (sx < 0 || sx >= kScreenWidth) continue;
            const uint32_t p = pixels[size_t(py) * w + px];
            ASSERT_EQ(At(sx, 200 + py), p == 0x00FE01FEu ? 0x030405u : p) << px << ", " << py;
            drawn += p != 0x00FE01FEu;
          }
        }
        EXPECT_EQ(CountNot(0x030405u), drawn);  // nothing lands outside the picture
      }
    }
  }
}

}  // namespace
