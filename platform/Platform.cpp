// The realisation in use behind the presentation operations.
#include "platform/Platform.h"

#include <cstdlib>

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
