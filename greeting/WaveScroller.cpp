// The wave scroller: sixteen glyph slots on a drifting sine wave, and the text's marker characters.
#include <cmath>
#include <string>

#include "greeting/GreetingEffects.h"
#include "greeting/GreetingRecords.h"
#include "platform/Numbers.h"
#include "platform/PortableTrig.h"
#include "platform/Presentation.h"

namespace {

constexpr int kSlots = 16;
constexpr int kSlotWidth = 50;         // pixels between neighbouring slots
constexpr int kLeftLimit = -116;       // slot 0 further left than this hands its place to slot 1
constexpr int kUnderscorePicture = 95; // glyph of "_", which also stands in for the markers
constexpr size_t kNoCharacter = std::string::npos;

// Byte index of a 1-based text position (0 is read as 1), or kNoCharacter past the text's end.
size_t TextIndex(int32_t position) {
  if (position < 1) position = 1;
  const size_t index = static_cast<size_t>(position) - 1;
  return index < Greeting().state.scrollText.size() ? index : kNoCharacter;
}

// Reads the slot's character, acts on a marker, and draws the glyph at the height left by the
// previous slot. A slot that finds no character even after the restart draws nothing.
void StepSlot(int k, int x) {
  GreetingState& s = Greeting().state;
  size_t index = TextIndex(s.scrollIndex + k);
  if (index == kNoCharacter) {
    s.scrollIndex = 0;  // the text starts over within this very slot
    index = TextIndex(k);
  }
  if (index == kNoCharacter) return;

  const char c = s.scrollText[index];
  int g = static_cast<unsigned char>(c);
  if (c == '+') {
    g = kUnderscorePicture;
    s.slideOutOn = 1;  // the byte stays: it acts in every frame while it is in a slot
  } else if (c == '*') {
    g = kUnderscorePicture;
    s.wipeMode = 1;
    s.scrollText[index] = '_';  // in memory only, so it acts once
  } else if (c == '&') {
    g = kUnderscorePicture;
    s.sceneState = 1;
    s.fadeLevel = 255.0f;
    s.scrollText[index] = '_';
  }
  if (c != '_') DrawKeyedPicture(g, x, Greeting().nextGlyphY);
}

}  // namespace

void StepWaveScroller() {
  GreetingState& s = Greeting().state;
  if (s.scrollerOn == 0) return;

  float p = s.scrollPhase;
  int x = s.scrollX;
  for (int k = 0; k < kSlots; ++k) {
    StepSlot(k, x);
    Greeting().nextGlyphY = Nearest(150.0 * PortableSin(static_cast<double>(p)) + 220.0);
    x += kSlotWidth;
    p += s.scrollPhaseStep;
  }
  s.scrollPhase += s.scrollPhaseDrift;
  s.scrollX = Nearest(static_cast<float>(s.scrollX) - s.scrollSpeed);
  if (s.scrollX < kLeftLimit) {
    // The text moves on by one character; the phase moves with it, so each glyph keeps its height.
    s.scrollX += kSlotWidth;
    s.scrollIndex += 1;
    s.scrollPhase += s.scrollPhaseStep;
  }
}
