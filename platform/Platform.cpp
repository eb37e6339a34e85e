// The realisation in use behind the presentation operations, and the sleep every realisation shares.
#include "platform/Platform.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/RunContext.h"

Platform& CurrentPlatform() {
  // Every run that plays names its realisation; an operation that needs one in a run without it
  // is a programming error, not a user's.
  Platform* device = CurrentRun().device;
  if (device == nullptr) std::abort();
  return *device;
}

void Platform::Sleep(uint64_t counterTicks) {
  const uint64_t frequency = CounterFrequency();
  if (frequency == 0 || counterTicks == 0) return;
  // Whole seconds apart from the rest, so ticks * 10^9 cannot overflow for any counter.
  const uint64_t seconds = counterTicks / frequency;
  const uint64_t rest = (counterTicks % frequency) * 1000000000u / frequency;
  std::this_thread::sleep_for(std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest));
}
