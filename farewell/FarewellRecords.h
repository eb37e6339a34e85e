// Everything the farewell scene keeps for one run: its state record and the petals. Owned by the
// run (ShowRun), reached through its context.
#pragma once
#include <array>

#include "farewell/FarewellState.h"
#include "farewell/Petals.h"

struct FarewellRecords {
  FarewellState state{};                        // set up by RunFarewellScene
  std::array<PetalRecord, kPetalCount> petals{};  // always visited first to last
};

// The current run's farewell records.
FarewellRecords& Farewell();
