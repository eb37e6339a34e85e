// The one farewell record.
#include "farewell/FarewellState.h"

FarewellState farewellState{};
