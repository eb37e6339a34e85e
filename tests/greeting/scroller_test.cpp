// Wave scroller: slot layout and wave heights, text addressing and restart, markers, speed rounding.
#include <cmath>
#include <string>
#include <vector>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingFixture.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"

namespace {

constexpr int kGlyphWidth = 4;  // glyphs are 4 x 1 pixel bars, so slot 0 at x = -2 still shows
constexpr uint32_t kUnderscoreColour = 0x00FF8000;
constexpr uint32_t kPictureZeroColour = 0x0000FFFF;

uint32_t GlyphColour(char c) { return 0x00400000u + static_cast<unsigned char>(c); }

// Height of a glyph drawn after a slot of phase p.
int WaveHeight(float p) { return Nearest(150.0 * PortableSin(static_cast<double>(p)) + 220.0); }

// Phases of the sixteen slots of one call, added up in float as the slots go.
std::vector<float> SlotPhases(float first, float step) {
  std::vector<float> phases;
  float p = first;
  for (int k = 0; k < 16; ++k) {
    phases.push_back(p);
    p += step;
  }
  return phases;
}

class ScrollerTest : public GreetingFixture {
 protected:
  void SetUp() override {
    GreetingFixture::SetUp();
    GreetingState& s = greetingState;
    s.scrollerOn = 1;
    s.scrollSpeed = 2.0f;
    s.scrollX = -64;
    s.scrollIndex = 0;
    s.scrollPhase = 0.0f;
    s.scrollPhaseStep = 0.2f;
    s.scrollPhaseDrift = 0.02f;
  }

  void LoadGlyphs(const std::string& chars) {
    for (char c : chars) LoadSolidPicture(static_cast<unsigned char>(c), kGlyphWidth, 1, GlyphColour(c));
  }

  // The colour at the glyph of a slot drawn at (x, y), looking at its on-screen part.
  static uint32_t SlotPixel(int x, int y) { return PixelAt(x < 0 ? 0 : x, y); }

  // Expected character of each slot of a call, given the text positions the slots read (0 = none).
  void ExpectSlots(const std::vector<int>& positions, int x0, int firstY, float firstPhase) {
    const std::string& text = greetingState.scrollText;
    const std::vector<float> phases = SlotPhases(firstPhase, greetingState.scrollPhaseStep);
    for (int k = 0; k < 16; ++k) {
      const int x = x0 + 50 * k;
      if (x + kGlyphWidth <= 0 || x >= kScreenWidth) continue;
      const int y = k == 0 ? firstY : WaveHeight(phases[static_cast<size_t>(k - 1)]);
      const int position = positions[static_cast<size_t>(k)];
      const uint32_t want = position == 0 ? 0u : GlyphColour(text[static_cast<size_t>(position - 1)]);
      EXPECT_EQ(SlotPixel(x, y), want) << "slot " << k << " at (" << x << ", " << y << ")";
    }
  }
};

TEST_F(ScrollerTest, SlotsFollowTheWaveOneSlotBehindAndSlotZeroRepeatsTheFirstCharacter) {
  greetingState.scrollText = "abcdefghijklmnopqrst";
  LoadGlyphs(greetingState.scrollText);
  greetingState.scrollX = 0;
  greetingState.scrollPhase = 0.3f;

  StepWaveScroller();
  // Position 0 is read as 1: slots 0 and 1 both show "a"; slot 0 uses the start height 0.
  ExpectSlots({1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0, 0, 0.3f);
  const std::vector<float> phases = SlotPhases(0.3f, 0.2f);
  EXPECT_EQ(nextGlyphY, WaveHeight(phases[15]));
  EXPECT_EQ(greetingState.scrollPhase, 0.3f + 0.02f);
  EXPECT_EQ(greetingState.scrollX, -2);
  EXPECT_EQ(greetingState.scrollIndex, 0);

  // The next call draws slot 0 at the height the previous call's slot 15 left.
  const int carried = nextGlyphY;
  FillBackBuffer(0);
  StepWaveScroller();
  ExpectSlots({1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, -2, carried, 0.32f);
  for (int y = 0; y < kScreenHeight; ++y) {
    if (y != carried) {
      EXPECT_NE(PixelAt(0, y), GlyphColour('a')) << y;
    }
  }
}

TEST_F(ScrollerTest, OffScrollerChangesAndDrawsNothing) {
  GreetingState& s = greetingState;
  s.scrollerOn = 0;
  s.scrollText = "*&+abcdefghijklmnop";
  LoadGlyphs("abc_");
  nextGlyphY = 77;
  FillBackBuffer(0x00123456);
  StepWaveScroller();
  EXPECT_EQ(s.scrollX, -64);
  EXPECT_EQ(s.scrollIndex, 0);
  EXPECT_EQ(s.scrollPhase, 0.0f);
  EXPECT_EQ(nextGlyphY, 77);
  EXPECT_EQ(s.scrollText, "*&+abcdefghijklmnop");
  EXPECT_EQ(s.slideOutOn, 0);
  EXPECT_EQ(s.wipeMode, 0);
  EXPECT_EQ(s.sceneState, 0);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) ASSERT_EQ(BackBuffer()[i], 0x00123456u);
}

TEST_F(ScrollerTest, SpeedRoundingTiesGoToEven) {
  struct Case {
    float speed;
    int startX;
    std::vector<int> xs;  // scrollX after each call
  };
  const std::vector<Case> cases = {
      {1.0f, -64, {-65, -66, -67}},  {2.0f, -64, {-66, -68, -70}},
      {3.0f, -64, {-67, -70, -73}},  {4.0f, -64, {-68, -72, -76}},
      {1.5f, -64, {-66, -68, -70}},  {2.5f, -64, {-66, -68, -70}},
      {3.5f, -64, {-68, -72, -76}},  {1.5f, -65, {-66, -68, -70}},
      {2.5f, -65, {-68, -70, -72}},  {3.5f, -65, {-68, -72, -76}},
  };
  greetingState.scrollText = "abcdefghijklmnopqrst";
  for (const Case& c : cases) {
    greetingState.scrollSpeed = c.speed;
    greetingState.scrollX = c.startX;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      StepWaveScroller();
      EXPECT_EQ(greetingState.scrollX, c.xs[i]) << "speed " << c.speed << " from " << c.startX;
    }
  }
}

TEST_F(ScrollerTest, PassingTheLeftLimitShiftsTheTextByOneCharacter) {
  GreetingState& s = greetingState;
  s.scrollText = "abcdefghijklmnopqrst";
  // At -116 the slot stays; one pixel further it hands its place to the next character.
  s.scrollX = -115;
  s.scrollSpeed = 1.0f;
  s.scrollPhase = 0.5f;
  StepWaveScroller();
  EXPECT_EQ(s.scrollX, -116);
  EXPECT_EQ(s.scrollIndex, 0);
  EXPECT_EQ(s.scrollPhase, 0.5f + 0.02f);

  StepWaveScroller();
  EXPECT_EQ(s.scrollX, -117 + 50);
  EXPECT_EQ(s.scrollIndex, 1);
  const float drifted = (0.5f + 0.02f) + 0.02f;
  EXPECT_EQ(s.scrollPhase, drifted + 0.2f);

  // Slot 1 now reads the text's second character at the place slot 2 held before the shift.
  LoadGlyphs(s.scrollText);
  FillBackBuffer(0);
  const int carried = nextGlyphY;
  s.scrollX = 0;
  StepWaveScroller();
  ExpectSlots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0, carried, drifted + 0.2f);
}

TEST_F(ScrollerTest, MarkersDrawTheUnderscoreGlyphAndStarAndAmpersandActOnce) {
  GreetingState& s = greetingState;
  s.scrollText = "ab+c*d&e_fghijklmnop";
  LoadGlyphs("abcdefghijklmnop");
  LoadSolidPicture('_', kGlyphWidth, 1, kUnderscoreColour);
  s.scrollX = 0;
  s.wipeMode = 2;
  s.fadeLevel = 3.0f;

  StepWaveScroller();
  const std::vector<float> phases = SlotPhases(0.0f, 0.2f);
  auto slotY = [&](int k) { return WaveHeight(phases[static_cast<size_t>(k - 1)]); };
  // Slots read positions 1, 1, 2, 3, ...: "+" in slot 3, "*" in 5, "&" in 7, "_" in 9.
  EXPECT_EQ(PixelAt(150, slotY(3)), kUnderscoreColour);
  EXPECT_EQ(PixelAt(250, slotY(5)), kUnderscoreColour);
  EXPECT_EQ(PixelAt(350, slotY(7)), kUnderscoreColour);
  EXPECT_EQ(PixelAt(450, slotY(9)), 0u) << "\"_\" itself is drawn as nothing";
  EXPECT_EQ(PixelAt(400, slotY(8)), GlyphColour('e'));
  EXPECT_EQ(s.slideOutOn, 1);
  EXPECT_EQ(s.wipeMode, 1);
  EXPECT_EQ(s.sceneState, 1);
  EXPECT_EQ(s.fadeLevel, 255.0f);
  EXPECT_EQ(s.scrollText, "ab+c_d_e_fghijklmnop") << "\"+\" stays, \"*\" and \"&\" become \"_\"";

  // Next call at the same place: only "+" acts again.
  s.slideOutOn = 0;
  s.wipeMode = 2;
  s.sceneState = 0;
  s.fadeLevel = 3.0f;
  s.scrollX = 0;
  s.scrollPhase = 0.0f;
  FillBackBuffer(0);
  StepWaveScroller();
  EXPECT_EQ(PixelAt(150, slotY(3)), kUnderscoreColour);
  EXPECT_EQ(PixelAt(250, slotY(5)), 0u);
  EXPECT_EQ(PixelAt(350, slotY(7)), 0u);
  EXPECT_EQ(s.slideOutOn, 1);
  EXPECT_EQ(s.wipeMode, 2);
  EXPECT_EQ(s.sceneState, 0);
  EXPECT_EQ(s.fadeLevel, 3.0f);
}

TEST_F(ScrollerTest, TextEndRestartsTheTextWithinTheSlot) {
  GreetingState& s = greetingState;
  s.scrollText = "abcdefghijklmnopqrst";  // 20 characters
  LoadGlyphs(s.scrollText);
  s.scrollX = 0;
  s.scrollIndex = 10;

  StepWaveScroller();
  // Slots 0..10 read positions 10..20; position 21 is past the end, so slot 11 starts over and
  // shows position 11 of the restarted text.
  ExpectSlots({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 11, 12, 13, 14, 15}, 0, 0, 0.0f);
  EXPECT_EQ(s.scrollIndex, 0);

  // From the next call every slot counts from the text's start.
  const int carried = nextGlyphY;
  s.scrollX = 0;
  FillBackBuffer(0);
  StepWaveScroller();
  ExpectSlots({1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 0, carried, 0.02f);
}

TEST_F(ScrollerTest, TextShorterThanTheSlotsLeavesTheMissingSlotsEmpty) {
  struct Case {
    std::string text;
    int index;
    std::vector<int> positions;  // 0: the slot shows nothing
  };
  const std::vector<Case> cases = {
      {"abc", 0, {1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"abc", 2, {2, 3, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"", 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  LoadGlyphs("abc");
  LoadSolidPicture(0, kGlyphWidth, 480, kPictureZeroColour);  // would show if a slot drew picture 0
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\" from index " + std::to_string(c.index));
    GreetingState& s = greetingState;
    s.scrollText = c.text;
    s.scrollIndex = c.index;
    s.scrollX = 0;
    s.scrollPhase = 0.0f;
    nextGlyphY = 0;
    FillBackBuffer(0);
    StepWaveScroller();
    ExpectSlots(c.positions, 0, 0, 0.0f);
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
      ASSERT_NE(BackBuffer()[i], kPictureZeroColour) << "pixel " << i;
    }
    EXPECT_EQ(s.scrollIndex, 0);
    EXPECT_EQ(s.scrollText, c.text);
    EXPECT_EQ(nextGlyphY, WaveHeight(SlotPhases(0.0f, 0.2f)[15]));
  }
}

}  // namespace
