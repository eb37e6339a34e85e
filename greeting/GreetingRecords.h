// Everything the greeting scene keeps for one run: its state record, the bursts, and the height the
// scroller hands from one slot to the next. Owned by the run (ShowRun), reached through its context.
#pragma once
#include <array>
#include <cstdint>

#include "greeting/GreetingState.h"
#include "greeting/StarBursts.h"

struct GreetingRecords {
  GreetingState state{};  // zero-filled at the run's start; RunGreetingScene sets its start fields
  // The bursts, always visited first to last. StartBursts (GreetingEffects.h) fills them once;
  // StepBursts runs UpdateBursts, then DrawBursts, each frame while state.burstsOn is set.
  std::array<BurstRecord, kBurstCount> bursts{};
  // y of the glyph drawn in the next scroller slot, pixels: slot k is drawn at the height worked
  // out from the phase of slot k - 1, and slot 0 at that of the previous frame's slot 15 (0 before
  // the first frame).
  int32_t nextGlyphY = 0;
};

// The current run's greeting records.
GreetingRecords& Greeting();
