// The show's moments from the current run's records: the running scene and, in the greeting, the
// effect most likely to fill the screen, checked from the briefest and largest to the longest-running.
#include "tools/safety/ShowMoment.h"

#include "farewell/FarewellRecords.h"
#include "greeting/GreetingRecords.h"
#include "show/ShowSequence.h"

namespace {

constexpr float kRollEnd = 3500.0f;  // pixels: the credits have rolled out; the fade-out follows

const char* GreetingMoment() {
  const GreetingState& s = Greeting().state;
  if (s.sceneState != 0) return "the greeting fading out";
  if (s.pulseOn == 1 && s.swingOn == 0) return "the beat pulse of the centre picture";
  if (s.swingOn != 0) return "the rose spiral";
  if (s.wipeOn != 0 && s.wipeMode == 0) return "a background picture dropping in";
  if (s.wipeOn != 0 && s.wipeMode == 1) return "a background picture sliding away";
  if (s.swingAwayOn != 0) return "the picture swinging away";
  if (s.burstsOn != 0) return "the star bursts over the scroller";
  return "the greeting";
}

const char* FarewellMoment() {
  const FarewellState& s = Farewell().state;
  if (s.fadingIn == 1) return "the farewell fading in";
  if (s.rollOffset >= kRollEnd) return "the farewell fading out";
  return "the credits roll and the falling petals";
}

}  // namespace

const char* ShowMoment() {
  switch (CurrentShowScene()) {
    case ShowScene::greeting: return GreetingMoment();
    case ShowScene::farewell: return FarewellMoment();
    default: return "between the scenes";
  }
}
