// The keyboard snapshot by PC scan code, and the release flags behind WasKeyReleased.
#include <cstdint>
#include <cstring>

#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

bool ValidCode(int code) { return code >= 0 && code < 256; }
}  // namespace

bool StartKeyboard() {
  // A freshly started keyboard knows no key yet.
  CurrentRun().keyboard = KeyboardState{};
  return CurrentPlatform().StartKeyboard();
}

void ReleaseKeyboard() { CurrentPlatform().ReleaseKeyboard(); }

void PollKeys() {
  uint8_t (&snapshot)[256] = CurrentRun().keyboard.snapshot;
  uint8_t fresh[256] = {};
  // A failed snapshot (keyboard taken by another program) keeps the last one.
  if (CurrentPlatform().ReadKeys(fresh)) std::memcpy(snapshot, fresh, sizeof snapshot);
  // Closing the window ends the show the way Escape does.
  if (CurrentPlatform().QuitRequested()) snapshot[kKeyEscape] = 1;
}

bool IsKeyDown(int code) { return ValidCode(code) && CurrentRun().keyboard.snapshot[code] != 0; }

bool WasKeyReleased(int code) {
  if (!ValidCode(code)) return false;
  KeyboardState& keyboard = CurrentRun().keyboard;
  const uint8_t* snapshot = keyboard.snapshot;
  bool* seenDown = keyboard.seenDown;
  if (snapshot[code] != 0) {
    seenDown[code] = true;
    return false;
  }
  if (!seenDown[code]) return false;
  seenDown[code] = false;
  return true;
}
