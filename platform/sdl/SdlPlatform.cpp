// The SDL realisation's display, window events, clocks and message boxes.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

#include "platform/draw/Canvas.h"
#include "platform/files/CodePage1251.h"

namespace {
// Texts arrive in code page 1251 with CR LF breaks; SDL wants UTF-8 with LF.
std::string ToUtf8(const char* text) {
  std::string bytes;
  for (const char* p = text ? text : ""; *p != 0; ++p) {
    if (p[0] == '\r' && p[1] == '\n') continue;
    bytes += *p;
  }
  return Cp1251TextToUtf8(bytes);
}

// True when name is one of the comma-separated driver names in list, in any case.
bool ListNames(const char* list, const char* name) {
  if (list == nullptr || name == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* item = list; *item != '\0';) {
    const char* end = std::strchr(item, ',');
    const size_t itemLength = end ? static_cast<size_t>(end - item) : std::strlen(item);
    if (itemLength == length && SDL_strncasecmp(item, name, length) == 0) return true;
    if (end == nullptr) break;
    item = end + 1;
  }
  return false;
}

// SDL's drivers that draw into memory, with nothing on any screen. SDL falls back to one of them
// when no display can be reached; the show takes them only when asked for by name.
bool IsStandInDriver(const char* driver) {
  return driver != nullptr && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}
}  // namespace

SdlPlatform::~SdlPlatform() {
  ReleaseSound();
  ReleaseMusic();
  ReleaseGraphics();
  SDL_Quit();
}

// ---- Graphics ----
bool SdlPlatform::StartGraphics() {
  if (videoUp_) return true;
  // On Windows with display scaling, the full-screen picture is scaled once, by the renderer, to
  // the display's real pixels rather than a second time by the desktop.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no display to reach, a show drawn into memory would run unseen with the terminal looking
  // hung: that is no display, unless SDL_VIDEODRIVER (as a test or CI sets it) asked for it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (IsStandInDriver(driver) && !ListNames(SDL_GetHint(SDL_HINT_VIDEODRIVER), driver))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  videoUp_ = true;
  return true;
}

bool SdlPlatform::StartQuads() { return videoUp_; }  // quads are drawn in software

bool SdlPlatform::OpenScreen(int width, int height, int, const char* title, int, int* reportedHz) {
  if (!videoUp_) return false;
  CloseScreen();
  // The desktop keeps its own mode: the show's 640 x 480 is scaled up with its aspect kept.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window_ = SDL_CreateWindow(ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                             height, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (window_ != nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ != nullptr && SDL_RenderSetLogicalSize(renderer_, width, height) == 0)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture_ == nullptr) {
    CloseScreen();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);
  // Both buffers of the flip start black.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (int i = 0; i < 2; ++i) {
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0;
  if (reportedHz != nullptr) *reportedHz = known ? mode.refresh_rate : 0;
  // The opening message had the focus: the show's window takes it back.
  SDL_RaiseWindow(window_);
  active_ = true;
  return true;
}

void SdlPlatform::CloseScreen() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_ShowCursor(SDL_ENABLE);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlPlatform::ReleaseGraphics() {
  CloseScreen();
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoUp_ = false;
}

void SdlPlatform::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) quit_ = true;
    if (event.type != SDL_WINDOWEVENT) continue;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: active_ = false; break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED: active_ = true; break;
      default: break;
    }
  }
}

bool SdlPlatform::IsActive() { return active_ && window_ != nullptr; }
bool SdlPlatform::QuitRequested() { return quit_; }

void SdlPlatform::ShowFrame(const FrameRows& frame, const GammaRamp& ramp) {
  if (texture_ == nullptr) return;
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return;
  // The gamma ramp is folded into the one copy the frame needs anyway.
  CopyRowsThroughRamp(frame, static_cast<uint32_t*>(target), size_t(pitch) / sizeof(uint32_t), ramp);
  SDL_UnlockTexture(texture_);
  SDL_RenderClear(renderer_);  // the bars beside the picture
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);  // waits for the retrace
}

// ---- Clocks ----
// The system's milliseconds since it started, as the seed of the random generator: SDL's own tick
// count starts at 0 with the program and would give every run the same numbers.
uint32_t SdlPlatform::TickCount() {
#if defined(_WIN32)
  return GetTickCount();
#else
  timespec now{};
#if defined(CLOCK_BOOTTIME)
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
#endif
    clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
#endif
}
uint64_t SdlPlatform::CounterFrequency() { return SDL_GetPerformanceFrequency(); }
uint64_t SdlPlatform::Counter() { return SDL_GetPerformanceCounter(); }

// ---- Messages ----
void SdlPlatform::ShowMessage(const char* title, const char* text) {
  const std::string t = ToUtf8(title);
  const std::string x = ToUtf8(text);
  if (SDL_ShowSimpleMessageBox(0, t.c_str(), x.c_str(), window_) == 0) return;
  // No display can show a box: the viewer reads it on the terminal instead.
  std::fprintf(stderr, "%s: %s\n", t.c_str(), x.c_str());
}
