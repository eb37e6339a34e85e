// Beat pulse: size, opacity, centred placement, the random turn of 265..275, and when it draws.
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingFixture.h"
#include "platform/draw/CanvasViews.h"

namespace {

constexpr uint32_t kSeedTicks = 4711;

class PulseTest : public GreetingFixture {
 protected:
  void SetUp() override {
    GreetingFixture::SetUp();
    // The pulse picture: white, reloaded as a texture so that quad 0 can show it.
    LoadSolidPicture(2, 16, 16, 0xFFFFFF);
    ASSERT_TRUE(LoadPicture(2, PathOf("picture2.scr").c_str(), kLoadTexture));
    BindQuad(0, 2);
    ASSERT_TRUE(QuadBound(0));
    platform_->SetTickCount(kSeedTicks);
    SeedRandom();
    greetingState.swingOn = 0;
    greetingState.pulseOn = 1;
  }

  // The turn of quad 0 in angle units, read back from its top-left corner: for a square box of
  // half edge h turned by phi that corner lies at h (cos phi + sin phi), h (sin phi - cos phi)
  // from the centre.
  static int TurnOfQuad0() {
    QuadCorner tl;
    EXPECT_TRUE(GetQuadCorner(0, kCornerTopLeft, tl));
    const double h = QuadWidth(0) / 2;
    const double dx = tl.x - h, dy = tl.y - h;
    double phi = std::atan2(dx + dy, dx - dy);
    if (phi < 0) phi += 2 * std::numbers::pi;
    return static_cast<int>(std::lround(phi / 0.0175));
  }

  static std::vector<uint32_t> Frame() {
    return std::vector<uint32_t>(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight);
  }
};

TEST_F(PulseTest, SizePlacementAndOpacity) {
  struct Case {
    int size;
    int x, y;  // top-left corner handed to DrawQuad
    int opacity;
  };
  const Case cases[] = {
      {700, -30, -110, 255},  // overfills the screen, 466.7 capped
      {388, 126, 46, 255},    // 258.7 capped
      {382, 129, 49, 255},    // 254.67 rounds up
      {381, 130, 50, 254},
      {376, 132, 52, 251},    // 250.67
      {5, 318, 238, 3},       // half of an odd size is floored
      {4, 318, 238, 3},       // 2.67
  };
  for (const Case& c : cases) {
    ClearFrame(0, 0, 0);
    greetingState.pulseSize = c.size;
    DrawBeatPulse();
    const std::vector<uint32_t> drawn = Frame();
    EXPECT_EQ(QuadWidth(0), c.size);
    EXPECT_EQ(QuadHeight(0), c.size);
    // Replaying the expected draw with the quad as the pulse left it gives the same frame.
    ClearFrame(0, 0, 0);
    DrawQuad(0, c.x, c.y, c.opacity);
    EXPECT_TRUE(Frame() == drawn) << "size " << c.size;
    // White over black shows the opacity itself.
    bool opacitySeen = false;
    for (uint32_t p : drawn) opacitySeen = opacitySeen || p == 0x010101u * c.opacity;
    EXPECT_TRUE(opacitySeen) << "size " << c.size;
  }
}

TEST_F(PulseTest, SizeZeroDrawsNothingYetAdvancesAndDrawsARandomNumber) {
  greetingState.pulseSize = 0;
  greetingState.swingAngleA = 1.0f;
  ClearFrame(0, 0, 0);
  DrawBeatPulse();
  for (uint32_t p : Frame()) ASSERT_EQ(p, 0u);
  EXPECT_EQ(QuadWidth(0), 0);
  EXPECT_EQ(greetingState.swingAngleA, 1.0f + 0.02f);
  // The pulse took the first number of the seeded sequence: the next one is the second.
  const int next = RandomUpTo(1000);
  platform_->SetTickCount(kSeedTicks);
  SeedRandom();
  RandomUpTo(10);
  EXPECT_EQ(RandomUpTo(1000), next);
}

TEST_F(PulseTest, OnlyPulseOnOneWithSwingOffDraws) {
  struct Case {
    int swingOn, pulseOn;
  };
  const Case off[] = {{1, 1}, {0, 0}, {0, 2}, {1, 0}};
  for (const Case& c : off) {
    greetingState.swingOn = c.swingOn;
    greetingState.pulseOn = c.pulseOn;
    greetingState.pulseSize = 700;
    greetingState.swingAngleA = 2.0f;
    ClearFrame(0, 0, 0);
    DrawBeatPulse();
    EXPECT_EQ(greetingState.swingAngleA, 2.0f);
    EXPECT_EQ(QuadWidth(0), 16) << "the quad keeps the size it was bound with";
    EXPECT_EQ(PixelAt(320, 240), 0u);
  }
  // No random number was drawn by the calls that returned early.
  const int next = RandomUpTo(1000);
  platform_->SetTickCount(kSeedTicks);
  SeedRandom();
  EXPECT_EQ(RandomUpTo(1000), next);
}

TEST_F(PulseTest, TurnTakesEveryValueFrom265To275AndNoOther) {
  greetingState.pulseSize = 100;
  std::set<int> turns;
  float angle = 0.0f;
  for (int frame = 0; frame < 400; ++frame) {
    DrawBeatPulse();
    angle = angle + 0.02f;
    const int turn = TurnOfQuad0();
    turns.insert(turn);
    if (frame < 20) {
      // The corners are exactly those of that whole turn of the fresh 100-pixel box.
      QuadCorner got[4], want[4];
      for (int k = 0; k < 4; ++k) GetQuadCorner(0, k, got[k]);
      SizeQuad(0, 100, 100);
      TurnQuad(0, turn, 0);
      for (int k = 0; k < 4; ++k) {
        GetQuadCorner(0, k, want[k]);
        EXPECT_EQ(got[k].x, want[k].x);
        EXPECT_EQ(got[k].y, want[k].y);
      }
    }
  }
  EXPECT_EQ(turns, (std::set<int>{265, 266, 267, 268, 269, 270, 271, 272, 273, 274, 275}));
  EXPECT_EQ(greetingState.swingAngleA, angle);  // 0.02 a drawn frame, float by float
}

}  // namespace
