// The one random generator of the program: seeded from the tick count, uniform without modulo bias.
#include <cstdint>
#include <random>

#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

// The generator is the run's (std::mt19937, fully defined by the standard, so a seed gives the
// same numbers everywhere).
void SeedRandom() { CurrentRun().random.seed(CurrentPlatform().TickCount()); }

int RandomUpTo(int n) {
  if (n <= 0) return 0;
  const uint64_t range = static_cast<uint64_t>(n) + 1;  // at most 2^31
  // Accept only draws below the largest multiple of range that fits in 32 bits, so that every
  // value 0..n is equally likely.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  std::mt19937& generator = CurrentRun().random;
  uint64_t draw = generator();
  while (draw >= limit) draw = generator();
  return static_cast<int>(draw % range);
}
