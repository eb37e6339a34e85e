// The realisation in use behind the presentation operations.
#include "platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
Platform* current = nullptr;
}

void UsePlatform(Platform* platform) { current = platform; }

Platform& CurrentPlatform() {
  // Every program chooses a realisation before the first operation; running without one is a
  // programming error, not a user's.
  if (current == nullptr) std::abort();
  return *current;
}

void Platform::Sleep(uint64_t counterTicks) {
  const uint64_t frequency = CounterFrequency();
  if (frequency == 0 || counterTicks == 0) return;
  // Whole seconds apart from the rest, so ticks * 10^9 cannot overflow for any counter.
  const uint64_t seconds = counterTicks / frequency;
  const uint64_t rest = (counterTicks % frequency) * 1000000000u / frequency;
  std::this_thread::sleep_for(std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest));
}
