// Star bursts: respawn draws, growth, fading with ties to even, ring geometry, the clock.
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingFixture.h"
#include "greeting/StarBursts.h"
#include "platform/draw/CanvasViews.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"

// Counts allocations while allocationsCounted is set, to show that the bursts allocate nothing.
namespace {
std::atomic<bool> allocationsCounted{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (allocationsCounted) ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Every form that our delete may meet must come from malloc too, or a checked build (whose own
// operator new the library's nothrow and array forms would otherwise reach) reports a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (allocationsCounted) ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Kept out of line so that the compiler does not pair the inlined free with a new expression.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr int kUnboundQuad = 30;  // a record on this quad moves but shows nothing

class BurstTest : public GreetingFixture {
 protected:
  void SetUp() override {
    GreetingFixture::SetUp();
    bursts = {};
    // Star picture 3 on quad 1: white, reloaded as a texture.
    LoadSolidPicture(3, 4, 4, 0xFFFFFF);
    ASSERT_TRUE(LoadPicture(3, PathOf("picture3.scr").c_str(), kLoadTexture));
    BindQuad(1, 3);
    Seed(1000);
    greetingState.burstTwist = 1.0f;
    greetingState.burstSpin = 0.0f;
  }

  void Seed(uint32_t ticks) {
    platform_->SetTickCount(ticks);
    SeedRandom();
  }

  // A burst at a known point of its life; starShrink as a respawn computes it.
  static BurstRecord Burst(float growth, int16_t limit) {
    BurstRecord r{};
    r.starSize = 60.0f;
    r.starShrink = growth * 225.0000153f / static_cast<float>(limit) / 4.0f;
    r.growth = growth;
    r.radius = 1;
    r.radiusLimit = limit;
    r.alpha = 255;
    r.centreX = 320;
    r.centreY = 240;
    r.quad = kUnboundQuad;
    return r;
  }

  // Lit pixels of the back buffer.
  static std::set<std::pair<int, int>> LitPixels() {
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (PixelAt(x, y) != 0) lit.insert({x, y});
    return lit;
  }
};

TEST_F(BurstTest, ShrinkConstantIsTheFloatNextAbove225) {
  EXPECT_EQ(std::bit_cast<uint32_t>(225.0000153f),
            std::bit_cast<uint32_t>(std::nextafter(225.0f, 226.0f)));
}

TEST_F(BurstTest, RespawnDrawsItsNumbersInOrder) {
  std::set<float> growths;
  for (uint32_t ticks = 1; ticks <= 12; ++ticks) {
    Seed(ticks);
    BurstRecord r{};
    r.starSize = 5.0f;
    r.baseAngle = 3.0f;
    r.radius = 99;
    r.alpha = 7;
    RespawnBurst(r);
    Seed(ticks);
    const float growth = 2.0f + static_cast<float>(RandomUpTo(1));
    const int cx = 10 * RandomUpTo(64);
    const int cy = 10 * RandomUpTo(48);
    const int quad = 1 + RandomUpTo(7);
    const int limit = 130 + RandomUpTo(120);
    growths.insert(growth);
    EXPECT_EQ(r.growth, growth);
    EXPECT_EQ(r.centreX, cx);
    EXPECT_EQ(r.centreY, cy);
    EXPECT_EQ(r.quad, quad);
    EXPECT_EQ(r.radiusLimit, limit);
    EXPECT_EQ(r.radius, 1);
    EXPECT_EQ(r.alpha, 255);
    EXPECT_EQ(r.starSize, 60.0f);
    EXPECT_EQ(r.baseAngle, 0.0f);
    // growth x 225.0000153, then / limit, then / 4, each in float.
    const float shrink =
        growth * std::nextafter(225.0f, 226.0f) / static_cast<float>(limit) / 4.0f;
    EXPECT_EQ(std::bit_cast<uint32_t>(r.starShrink), std::bit_cast<uint32_t>(shrink));
  }
  EXPECT_EQ(growths, (std::set<float>{2.0f, 3.0f}));
}

TEST_F(BurstTest, StartRespawnsTheThreeFirstToLast) {
  Seed(77);
  StartBursts();
  Seed(77);
  BurstRecord expected[kBurstCount] = {};
  for (BurstRecord& r : expected) RespawnBurst(r);
  for (int i = 0; i < kBurstCount; ++i) {
    EXPECT_EQ(bursts[i].centreX, expected[i].centreX) << i;
    EXPECT_EQ(bursts[i].centreY, expected[i].centreY) << i;
    EXPECT_EQ(bursts[i].radiusLimit, expected[i].radiusLimit) << i;
    EXPECT_EQ(bursts[i].quad, expected[i].quad) << i;
    EXPECT_EQ(bursts[i].growth, expected[i].growth) << i;
  }
}

TEST_F(BurstTest, OpacityFallsByHalfTheGrowthTiesToEven) {
  struct Case {
    float growth;
    std::vector<int> alphas;
  };
  const Case cases[] = {{2.0f, {254, 253, 252, 251}}, {3.0f, {254, 252, 250, 248}}};
  for (const Case& c : cases) {
    bursts = {Burst(c.growth, 250), Burst(c.growth, 250), Burst(c.growth, 250)};
    for (size_t i = 0; i < c.alphas.size(); ++i) {
      UpdateBursts();
      EXPECT_EQ(bursts[0].alpha, c.alphas[i]) << c.growth << " step " << i;
      EXPECT_EQ(bursts[0].radius, 1 + static_cast<int>(c.growth) * static_cast<int>(i + 1));
    }
  }
}

TEST_F(BurstTest, RespawnComesAtTheStartOfTheNextUpdate) {
  bursts = {Burst(2.0f, 130), Burst(2.0f, 250), Burst(2.0f, 250)};
  bursts[0].radius = 129;
  bursts[0].alpha = 191;
  UpdateBursts();
  EXPECT_EQ(bursts[0].radius, 131);  // past the limit, still this life: it is drawn so
  EXPECT_EQ(bursts[0].alpha, 190);
  Seed(5);
  UpdateBursts();
  Seed(5);
  BurstRecord fresh{};
  RespawnBurst(fresh);
  EXPECT_EQ(bursts[0].centreX, fresh.centreX);
  EXPECT_EQ(bursts[0].radiusLimit, fresh.radiusLimit);
  // The fresh burst took one update already.
  EXPECT_EQ(bursts[0].radius, Nearest(1.0f + fresh.growth));
  EXPECT_EQ(bursts[0].alpha, Nearest(255.0f - fresh.growth / 2.0f));
  EXPECT_EQ(bursts[0].starSize, 60.0f - fresh.starShrink);
  // A radius equal to the limit respawns too.
  bursts[1].radius = bursts[1].radiusLimit = 200;
  UpdateBursts();
  EXPECT_LE(bursts[1].radius, 4);
}

TEST_F(BurstTest, LifeOfABurstFromLimitAndGrowth) {
  struct Case {
    float growth;
    int16_t limit;
    int draws;      // frames drawn in one life
    int lastAlpha;  // opacity of the last one
  };
  const Case cases[] = {{2.0f, 250, 125, 130}, {3.0f, 130, 43, 170}, {2.0f, 130, 65, 190},
                        {3.0f, 250, 83, 90}};
  for (const Case& c : cases) {
    bursts = {Burst(c.growth, c.limit), Burst(2.0f, 250), Burst(2.0f, 250)};
    int draws = 0, lastAlpha = 0;
    float lastSize = 0.0f;
    for (;;) {
      UpdateBursts();
      if (bursts[0].starSize == 60.0f - bursts[0].starShrink && draws > 0) break;  // respawned
      ++draws;
      lastAlpha = bursts[0].alpha;
      lastSize = bursts[0].starSize;
    }
    EXPECT_EQ(draws, c.draws) << c.limit << "/" << c.growth;
    EXPECT_EQ(lastAlpha, c.lastAlpha) << c.limit << "/" << c.growth;
    EXPECT_GT(lastSize, 3.3f);
    EXPECT_LT(lastSize, 4.2f);
  }
}

TEST_F(BurstTest, StarsSitOnTheRingAtTheRoundedCorners) {
  struct Case {
    float twist;
    int16_t centreX, centreY;
  };
  const Case cases[] = {{1.0f, 320, 240}, {2.0f, 320, 240}, {2.0f, 640, 480}, {1.0f, 0, 0}};
  for (const Case& c : cases) {
    ClearFrame(0, 0, 0);
    greetingState.burstTwist = c.twist;
    bursts = {Burst(2.0f, 250), Burst(2.0f, 250), Burst(2.0f, 250)};
    BurstRecord& r = bursts[0];
    r.quad = 1;
    r.radius = 101;
    r.alpha = 200;
    r.starSize = 1.4f;  // one-pixel stars: each lights the pixel at its corner
    r.centreX = c.centreX;
    r.centreY = c.centreY;
    DrawBursts();
    std::set<std::pair<int, int>> expected;
    std::map<std::pair<int, int>, int> hits;  // stars per pixel; a pixel hit twice is blended twice
    for (int k = 1; k <= kStarsPerBurst; ++k) {
      const int x = Nearest(c.centreX + 101 * PortableCos(static_cast<double>(k)));
      const int y = Nearest(c.centreY + 101 * PortableSin(static_cast<double>(c.twist * k)));
      if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
        expected.insert({x, y});
        ++hits[{x, y}];
      }
    }
    EXPECT_EQ(LitPixels(), expected) << c.twist << " at " << c.centreX;
    for (const auto& [pixel, n] : hits) {
      if (n == 1) {
        EXPECT_EQ(PixelAt(pixel.first, pixel.second), 0x010101u * 200);
      }
    }
    EXPECT_FALSE(QuadBlockOpen());
  }
}

TEST_F(BurstTest, EachStarIsSizedJustBeforeItIsDrawn) {
  // Two bursts on the same quad with different star sizes: every star keeps its own size.
  bursts = {Burst(2.0f, 250), Burst(2.0f, 250), Burst(2.0f, 250)};
  bursts[0].quad = 1;
  bursts[0].starSize = 1.0f;
  bursts[0].radius = 0;
  bursts[0].centreX = 100;
  bursts[0].centreY = 100;
  bursts[1].quad = 1;
  bursts[1].starSize = 3.0f;
  bursts[1].radius = 0;
  bursts[1].centreX = 300;
  bursts[1].centreY = 300;
  ClearFrame(0, 0, 0);
  DrawBursts();
  std::set<std::pair<int, int>> expected = {{100, 100}};
  for (int y = 300; y < 303; ++y)
    for (int x = 300; x < 303; ++x) expected.insert({x, y});
  EXPECT_EQ(LitPixels(), expected);
  EXPECT_EQ(QuadWidth(1), 3);
}

TEST_F(BurstTest, SpinTurnsBothAnglesOfEveryStar) {
  bursts = {Burst(2.0f, 250), Burst(2.0f, 250), Burst(2.0f, 250)};
  greetingState.burstSpin = 0.1f;
  UpdateBursts();
  UpdateBursts();
  EXPECT_EQ(bursts[2].baseAngle, 0.1f + 0.1f);
  ClearFrame(0, 0, 0);
  bursts[0].quad = 1;
  bursts[0].starSize = 1.0f;
  bursts[0].radius = 101;
  DrawBursts();
  std::set<std::pair<int, int>> expected;
  float a = bursts[0].baseAngle;
  for (int k = 1; k <= kStarsPerBurst; ++k) {
    a = a + 1.0f;
    expected.insert({Nearest(320 + 101 * PortableCos(static_cast<double>(a))),
                     Nearest(240 + 101 * PortableSin(static_cast<double>(a)))});
  }
  EXPECT_EQ(LitPixels(), expected);
}

TEST_F(BurstTest, OffChangesNothing) {
  Seed(9);
  StartBursts();
  const auto before = bursts;
  greetingState.burstClock = 1499;
  ClearFrame(0, 0, 0);
  StepBursts();
  EXPECT_EQ(greetingState.burstClock, 1499);
  for (int i = 0; i < kBurstCount; ++i) {
    EXPECT_EQ(bursts[i].radius, before[i].radius);
    EXPECT_EQ(bursts[i].starSize, before[i].starSize);
  }
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(BurstTest, ClockChangesTwistAndSpinOnThe1500thFrame) {
  std::set<float> twists, spins;
  for (uint32_t ticks = 1; ticks <= 16; ++ticks) {
    bursts = {Burst(2.0f, 250), Burst(2.0f, 250), Burst(2.0f, 250)};
    greetingState.burstsOn = 1;
    greetingState.burstClock = 1498;
    greetingState.burstTwist = 1.0f;
    greetingState.burstSpin = 0.0f;
    StepBursts();
    EXPECT_EQ(greetingState.burstClock, 1499);
    Seed(ticks);
    StepBursts();  // the 1500th frame: no burst respawns in it, so the clock draws first
    EXPECT_EQ(greetingState.burstClock, 0);
    EXPECT_EQ(bursts[0].baseAngle, 0.0f);  // that frame still moved with the old spin
    Seed(ticks);
    const float twist = 1.0f + static_cast<float>(RandomUpTo(1));
    const float spin = 0.1f * static_cast<float>(RandomUpTo(1));
    EXPECT_EQ(greetingState.burstTwist, twist);
    EXPECT_EQ(greetingState.burstSpin, spin);
    twists.insert(twist);
    spins.insert(spin);
    StepBursts();
    EXPECT_EQ(bursts[0].baseAngle, spin);  // the new spin acts from the next frame
    EXPECT_EQ(greetingState.burstClock, 1);
  }
  EXPECT_EQ(twists, (std::set<float>{1.0f, 2.0f}));
  EXPECT_EQ(spins, (std::set<float>{0.0f, 0.1f}));
}

TEST_F(BurstTest, ClockCountsOnlyFramesWithBurstsOn) {
  Seed(3);
  StartBursts();
  greetingState.burstsOn = 1;
  for (int i = 0; i < 1499; ++i) StepBursts();
  EXPECT_EQ(greetingState.burstClock, 1499);
  StepBursts();
  EXPECT_EQ(greetingState.burstClock, 0);
}

TEST_F(BurstTest, NoAllocationWhileRunning) {
  Seed(11);
  StartBursts();
  for (BurstRecord& r : bursts) r.quad = 1;
  greetingState.burstsOn = 1;
  greetingState.burstClock = 1400;  // a change of shape falls inside the run
  allocations = 0;
  allocationsCounted = true;
  for (int i = 0; i < 300; ++i) StepBursts();  // several respawns of every burst
  allocationsCounted = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
