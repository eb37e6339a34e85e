// The blend table and DrawBlendedPicture into the blend buffer.
#include "canvas_fixture.h"

using namespace canvas_fixture;

namespace {

class BlendTest : public CanvasTest {};

TEST(BlendTableTest, ValuesFollowTheIntegerFormula) {
  struct Case { int i, j, value; };
  // T[i][j] = (i * 256) / (65280 / (j + 1)), worked by hand.
  const Case cases[] = {
      {0, 0, 0},     {0, 255, 0},   {255, 0, 1},   {254, 0, 0},     {255, 255, 256},
      {128, 127, 64},  // 65280 / 128 = 510; 32768 / 510 = 64.25
      {200, 99, 78},   // 65280 / 100 = 652; 51200 / 652 = 78.5
      {1, 255, 1},     // 256 / 255
      {100, 1, 0},     // 65280 / 2 = 32640; 25600 / 32640 < 1
  };
  for (const Case& c : cases) EXPECT_EQ(BlendTable(c.i, c.j), c.value) << c.i << ", " << c.j;
}

TEST_F(BlendTest, BlendBufferIsCreatedBlackOnFirstUseAndKept) {
  EXPECT_EQ(BlendBuffer(), nullptr);
  ClearFrame(5, 5, 5);  // back buffer
  ASSERT_TRUE(BeginBlending());
  ASSERT_NE(BlendBuffer(), nullptr);
  EXPECT_TRUE(DrawingToBlendBuffer());
  EXPECT_EQ(BlendBuffer()[0], 0u);
  EXPECT_EQ(BlendBuffer()[kScreenWidth * kScreenHeight - 1], 0u);
  ClearFrame(7, 7, 7);  // now the blend buffer
  EndBlending();
  EXPECT_FALSE(DrawingToBlendBuffer());
  EXPECT_EQ(CountNot(0x070707), 0);  // copied over the back buffer
  ClearFrame(1, 1, 1);
  const uint32_t* kept = BlendBuffer();
  ASSERT_TRUE(BeginBlending());
  EXPECT_EQ(BlendBuffer(), kept);
  EXPECT_EQ(BlendBuffer()[12345], 0x070707u);
  FreeAllPictures();
  EXPECT_EQ(BlendBuffer(), nullptr);
  EXPECT_FALSE(DrawingToBlendBuffer());
}

TEST_F(BlendTest, DrawingTargetReturnsToBackBufferWhenTheFrameEnds) {
  ASSERT_TRUE(BeginBlending());
  ResetDrawingTarget();
  ClearFrame(3, 3, 3);
  EXPECT_EQ(At(0, 0), 0x030303u);
  EXPECT_EQ(BlendBuffer()[0], 0u);
}

// Each channel: min(255, T[picture][level] + T[target][256 - level]), level held to 1..255.
int Mix(int p, int t, int level) {
  level = std::clamp(level, 1, 255);
  return std::min(255, BlendTable(p, level) + BlendTable(t, 256 - level));
}

TEST_F(BlendTest, MixFollowsTheTableOnChosenPixels) {
  struct Case { uint32_t picture, target; int level; uint32_t expected; };
  const Case cases[] = {
      // Full level: T[p][255] = p * 256 / 255, plus T[t][1] = t * 256 / 32640 (0 below 128).
      {0x406080, 0x000000, 255, 0x406080},
      {0x406080, 0x808080, 255, 0x416181},
      // Half: T[255][128] = 65280 / 506 = 129 each side, 258 capped at 255.
      {0xFFFFFF, 0xFFFFFF, 128, 0xFFFFFF},
      {0xFF0000, 0x00FF00, 128, 0x818100},
      // Level 0 and 300 are held to 1 and 255.
      {0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF},
      {0x010101, 0x000000, -40, 0x000000},
      {0x102030, 0x000000, 300, 0x102030},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.picture << " over " << c.target << std::dec
                                    << " level " << c.level);
    RunContext fresh;  // a new run per case
    Load(1, 1, 1, {c.picture}, 1);
    ClearFrame((c.target >> 16) & 255, (c.target >> 8) & 255, c.target & 255);
    DrawBlendedPicture(1, 0, 0, c.level);
    const uint32_t expected = uint32_t(Mix(c.picture >> 16, c.target >> 16, c.level)) << 16 |
                              uint32_t(Mix((c.picture >> 8) & 255, (c.target >> 8) & 255, c.level)) << 8 |
                              uint32_t(Mix(c.picture & 255, c.target & 255, c.level));
    EXPECT_EQ(expected, c.expected);  // the hand-worked value agrees with the table
    EXPECT_EQ(At(0, 0), c.expected);
  }
}

TEST_F(BlendTest, EveryLevelAndChannelPairMatchesTheTable) {
  // A 256 x 1 picture holding every level in red, green = 255 - red, blue = 1, over a target row
  // holding every level too: all 65,536 pairs for a few levels.
  std::vector<uint32_t> row;
  for (int i = 0; i < 256; ++i) row.push_back(uint32_t(i) << 16 | uint32_t(255 - i) << 8 | 1u);
  Load(1, 256, 1, row, 1);
  for (int level : {1, 2, 77, 128, 254, 255}) {
    for (int t = 0; t < 256; t += 5) {
      ClearFrame(t, t, t);
      DrawBlendedPicture(1, 0, 0, level);
      for (int i = 0; i < 256; ++i) {
        const uint32_t want = uint32_t(Mix(i, t, level)) << 16 |
                              uint32_t(Mix(255 - i, t, level)) << 8 | uint32_t(Mix(1, t, level));
        ASSERT_EQ(At(i, 0), want) << "level " << level << " picture " << i << " target " << t;
      }
    }
  }
}

TEST_F(BlendTest, PureBlackPicturePixelsAreSkipped) {
  Load(1, 3, 1, {0x000000, 0x000001, 0x010000}, 1);
  ClearFrame(200, 200, 200);
  DrawBlendedPicture(1, 0, 0, 255);
  EXPECT_EQ(At(0, 0), 0xC8C8C8u);  // untouched, though level 255 would darken it
  EXPECT_EQ(At(1, 0), uint32_t(Mix(0, 200, 255)) * 0x010100u + uint32_t(Mix(1, 200, 255)));
  EXPECT_NE(At(1, 0), 0xC8C8C8u);
}

TEST_F(BlendTest, BlendedPictureIsClippedLikeAnOpaqueOne) {
  Load(1, 4, 4, std::vector<uint32_t>(16, 0xFFFFFF), 1);
  ClearFrame(0, 0, 0);
  DrawBlendedPicture(1, 638, -2, 255);
  EXPECT_EQ(CountNot(0), 4);
  EXPECT_EQ(At(638, 0), 0xFFFFFFu);
  EXPECT_EQ(At(639, 1), 0xFFFFFFu);
  DrawBlendedPicture(1, 640, 0, 255);
  DrawBlendedPicture(1, 0, -4, 255);
  EXPECT_EQ(CountNot(0), 4);
}

TEST_F(BlendTest, AnyLoadModeCanBeBlended) {
  Load(1, 1, 1, {0x808080}, 0);
  Load(2, 1, 1, {0x808080}, 4);
  DrawBlendedPicture(1, 0, 0, 255);
  DrawBlendedPicture(2, 1, 0, 255);
  EXPECT_EQ(At(0, 0), 0x808080u);
  EXPECT_EQ(At(1, 0), 0x808080u);
}

}  // namespace
