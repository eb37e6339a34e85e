// The keyboard snapshot by PC scan code, and the release flags behind WasKeyReleased.
#include <cstdint>
#include <cstring>

#include "platform/Platform.h"
#include "platform/Presentation.h"

namespace {
constexpr int kEscape = 1;
uint8_t snapshot[256];  // key states of the last good snapshot, non-zero = down
bool seenDown[256];     // WasKeyReleased saw the key down and waits for its release

bool ValidCode(int code) { return code >= 0 && code < 256; }
}  // namespace

bool StartKeyboard() {
  // A freshly started keyboard knows no key yet.
  std::memset(snapshot, 0, sizeof snapshot);
  std::memset(seenDown, 0, sizeof seenDown);
  return CurrentPlatform().StartKeyboard();
}

void ReleaseKeyboard() { CurrentPlatform().ReleaseKeyboard(); }

void PollKeys() {
  uint8_t fresh[256] = {};
  // A failed snapshot (keyboard taken by another program) keeps the last one.
  if (CurrentPlatform().ReadKeys(fresh)) std::memcpy(snapshot, fresh, sizeof snapshot);
  // Closing the window ends the show the way Escape does.
  if (CurrentPlatform().QuitRequested()) snapshot[kEscape] = 1;
}

bool IsKeyDown(int code) { return ValidCode(code) && snapshot[code] != 0; }

bool WasKeyReleased(int code) {
  if (!ValidCode(code)) return false;
  if (snapshot[code] != 0) {
    seenDown[code] = true;
    return false;
  }
  if (!seenDown[code]) return false;
  seenDown[code] = false;
  return true;
}
