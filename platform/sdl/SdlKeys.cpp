// The SDL realisation's keyboard: PC set-1 scan codes read from SDL's positional key states.
#include <SDL.h>

#include <array>
#include <cstring>

#include "platform/sdl/SdlPlatform.h"

namespace {
// PC scan code -> SDL scancode, by position on the keyboard. Extended keys use the code with its
// top bit set (E0 1C, the keypad Enter, is 0x9C), as keyboard snapshots number them.
std::array<SDL_Scancode, 256> BuildKeyMap() {
  std::array<SDL_Scancode, 256> map{};  // SDL_SCANCODE_UNKNOWN: no key
  const SDL_Scancode base[] = {
      SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3,
      SDL_SCANCODE_4, SDL_SCANCODE_5, SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9,
      SDL_SCANCODE_0, SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB,
      SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T, SDL_SCANCODE_Y,
      SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET,
      SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RETURN, SDL_SCANCODE_LCTRL, SDL_SCANCODE_A, SDL_SCANCODE_S,
      SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K,
      SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE,
      SDL_SCANCODE_LSHIFT, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C,
      SDL_SCANCODE_V, SDL_SCANCODE_B, SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA,
      SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_KP_MULTIPLY,
      SDL_SCANCODE_LALT, SDL_SCANCODE_SPACE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_F1, SDL_SCANCODE_F2,
      SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5, SDL_SCANCODE_F6, SDL_SCANCODE_F7, SDL_SCANCODE_F8,
      SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK,
      SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_4,
      SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
      SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_PERIOD};  // codes 0 .. 83
  for (size_t i = 0; i < sizeof base / sizeof base[0]; ++i) map[i] = base[i];
  map[86] = SDL_SCANCODE_NONUSBACKSLASH;
  map[87] = SDL_SCANCODE_F11;
  map[88] = SDL_SCANCODE_F12;
  map[0x9C] = SDL_SCANCODE_KP_ENTER;
  map[0x9D] = SDL_SCANCODE_RCTRL;
  map[0xB5] = SDL_SCANCODE_KP_DIVIDE;
  map[0xB7] = SDL_SCANCODE_PRINTSCREEN;
  map[0xB8] = SDL_SCANCODE_RALT;
  map[0xC5] = SDL_SCANCODE_PAUSE;
  map[0xC7] = SDL_SCANCODE_HOME;
  map[0xC8] = SDL_SCANCODE_UP;
  map[0xC9] = SDL_SCANCODE_PAGEUP;
  map[0xCB] = SDL_SCANCODE_LEFT;
  map[0xCD] = SDL_SCANCODE_RIGHT;
  map[0xCF] = SDL_SCANCODE_END;
  map[0xD0] = SDL_SCANCODE_DOWN;
  map[0xD1] = SDL_SCANCODE_PAGEDOWN;
  map[0xD2] = SDL_SCANCODE_INSERT;
  map[0xD3] = SDL_SCANCODE_DELETE;
  map[0xDB] = SDL_SCANCODE_LGUI;
  map[0xDC] = SDL_SCANCODE_RGUI;
  map[0xDD] = SDL_SCANCODE_APPLICATION;
  return map;
}

const std::array<SDL_Scancode, 256> kKeyMap = BuildKeyMap();
}  // namespace

bool SdlPlatform::StartKeyboard() {
  std::memset(lastKeys_, 0, sizeof lastKeys_);
  return videoUp_;
}

bool SdlPlatform::ReadKeys(uint8_t states[256]) {
  // Another program has the keys: the show keeps what it saw last.
  if (IsActive()) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int code = 0; code < 256; ++code) {
      const int sc = kKeyMap[code];
      lastKeys_[code] = (sc != SDL_SCANCODE_UNKNOWN && sc < count && keys[sc] != 0) ? 0x80 : 0;
    }
  }
  std::memcpy(states, lastKeys_, sizeof lastKeys_);
  return true;
}

void SdlPlatform::ReleaseKeyboard() { std::memset(lastKeys_, 0, sizeof lastKeys_); }
