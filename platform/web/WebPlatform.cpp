// The web realisation: canvas, animation frames, in-page dialogs, keys, Web Audio. The page's half
// (page.html under packaging/web) keeps the browser objects in Module.giftPage; the functions
// below reach them, and the page calls back through the exported GiftWeb* functions.
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/draw/Canvas.h"
#include "platform/input/KeyCodes.h"

namespace {
constexpr int kChunkFrames = 256;  // rendered per stamp: order and row are exact to 5.8 ms
WebPlatform* page = nullptr;       // the realisation the page calls back into

// clang-format off
EM_JS(void, gift_page_bind, (), { Module.giftPage.bind(() => HEAPU8); });
EM_JS(int, gift_page_start_graphics, (), { return Module.giftPage.startGraphics() ? 1 : 0; });
// Opens the canvas and answers the display's refresh rate, measured over a few animation frames.
EM_ASYNC_JS(int, gift_page_open_screen, (), { return await Module.giftPage.openScreen(); });
EM_JS(void, gift_page_close_screen, (), { Module.giftPage.closeScreen(); });
EM_JS(void, gift_page_put_frame, (const uint8_t* rgba), { Module.giftPage.putFrame(rgba); });
// Gives the page the thread until its next animation frame (the display's retrace).
EM_ASYNC_JS(void, gift_page_wait_frame, (), { await Module.giftPage.waitFrame(); });
// Gives the page the thread for a moment while nothing is shown.
EM_ASYNC_JS(void, gift_page_idle, (), { await Module.giftPage.idle(); });
EM_JS(int, gift_page_visible, (), { return Module.giftPage.visible() ? 1 : 0; });
EM_JS(double, gift_page_date_now, (), { return Date.now(); });
EM_ASYNC_JS(void, gift_page_message, (const char* title, int titleLength, const char* text, int textLength,
                                      int opening), {
  await Module.giftPage.message(HEAPU8.slice(title, title + titleLength), HEAPU8.slice(text, text + textLength),
                                opening != 0);
});
EM_JS(int, gift_page_start_sound, (), { return Module.giftPage.startSound() ? 1 : 0; });
EM_JS(void, gift_page_release_sound, (), { Module.giftPage.releaseSound(); });
// The audio clock (s) of the sound reaching the listener now: the output's latency taken off.
EM_JS(double, gift_page_heard_time, (), { return Module.giftPage.heardTime(); });
EM_JS(void, gift_page_music_playing, (int playing), { Module.giftPage.musicPlaying(playing != 0); });
// clang-format on
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void GiftWebKey(const char* keyName, int down) {
  if (page != nullptr) page->KeyChanged(keyName == nullptr ? -1 : ScanCodeForKeyName(keyName), down != 0);
}
EMSCRIPTEN_KEEPALIVE void GiftWebQuit() {
  if (page != nullptr) page->QuitFromPage();
}
EMSCRIPTEN_KEEPALIVE const int16_t* GiftWebRenderAudio(int frames, double playbackTime) {
  return page != nullptr ? page->RenderAudio(frames, playbackTime) : nullptr;
}
}

WebPlatform::WebPlatform() : rgba_(static_cast<size_t>(kScreenWidth) * kScreenHeight) {
  page = this;
  gift_page_bind();
}

WebPlatform::~WebPlatform() {
  ReleaseSound();
  ReleaseMusic();
  ReleaseGraphics();
  if (page == this) page = nullptr;
}

void WebPlatform::KeyChanged(int scanCode, bool down) {
  if (scanCode < 0) {
    if (!down) std::memset(keys_, 0, sizeof keys_);
    return;
  }
  if (scanCode < 256) keys_[scanCode] = down ? 0x80 : 0;
}

void WebPlatform::QuitFromPage() { quit_ = true; }

// ---- Graphics ----
bool WebPlatform::StartGraphics() {
  if (!videoUp_) videoUp_ = gift_page_start_graphics() != 0;
  return videoUp_;
}

bool WebPlatform::StartQuads() { return videoUp_; }  // quads are drawn in software

bool WebPlatform::OpenScreen(int width, int height, int, const char*, int, int* reportedHz) {
  if (!videoUp_ || width != kScreenWidth || height != kScreenHeight) return false;
  const int hz = gift_page_open_screen();
  if (hz < 0) return false;
  screenOpen_ = true;
  screenEverOpened_ = true;
  if (reportedHz != nullptr) *reportedHz = hz;
  return true;
}

void WebPlatform::CloseScreen() {
  if (screenOpen_) gift_page_close_screen();
  screenOpen_ = false;
}

void WebPlatform::ReleaseGraphics() {
  CloseScreen();
  videoUp_ = false;
}

void WebPlatform::PumpEvents() { ClosePair(); }  // the page delivers its events between frames

bool WebPlatform::IsActive() { return screenOpen_ && gift_page_visible() != 0; }
bool WebPlatform::QuitRequested() { return quit_; }

void WebPlatform::ShowFrame(const uint32_t* pixels, const GammaRamp& ramp) {
  if (!screenOpen_) return;
  uint32_t* out = rgba_.data();
  CopyThroughRamp(pixels, out, rgba_.size(), ramp);
  // XRGB words to the canvas's R, G, B, A bytes.
  for (uint32_t& p : rgba_)
    p = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  gift_page_put_frame(reinterpret_cast<const uint8_t*>(out));
  gift_page_wait_frame();
  yielded_ = true;
}

void WebPlatform::FrameDone() {
  // A frame that neither waited for the display nor slept (a hidden page has no animation frames)
  // still hands the thread over once, or the page would freeze.
  if (!yielded_) gift_page_idle();
  yielded_ = false;
}

// ---- Clocks ----
uint32_t WebPlatform::TickCount() { return static_cast<uint32_t>(std::fmod(gift_page_date_now(), 4294967296.0)); }
uint64_t WebPlatform::CounterFrequency() { return 1000000; }  // microseconds
uint64_t WebPlatform::Counter() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

void WebPlatform::Sleep(uint64_t counterTicks) {
  // Whole milliseconds go to the page (a timer); the frame pace watches the counter for the rest.
  const uint64_t ms = counterTicks / 1000;
  if (ms == 0) return;
  emscripten_sleep(static_cast<unsigned>(std::min<uint64_t>(ms, 1000000)));
  yielded_ = true;
}

// ---- Messages ----
void WebPlatform::ShowMessage(const char* title, const char* text) {
  // The opening message comes once sound is ready and before the screen first opens: its OK may
  // also take the page to full screen. The closing one comes after the screen has closed.
  const bool opening = soundUp_ && !screenEverOpened_;
  gift_page_message(title, static_cast<int>(std::strlen(title)), text, static_cast<int>(std::strlen(text)),
                    opening ? 1 : 0);
}

// ---- Keyboard ----
bool WebPlatform::StartKeyboard() {
  std::memset(keys_, 0, sizeof keys_);
  return videoUp_;
}

bool WebPlatform::ReadKeys(uint8_t states[256]) {
  std::memcpy(states, keys_, sizeof keys_);
  return true;
}

void WebPlatform::ReleaseKeyboard() { std::memset(keys_, 0, sizeof keys_); }

// ---- Sound and music ----
bool WebPlatform::StartSound() {
  if (!soundUp_) soundUp_ = gift_page_start_sound() != 0;
  return soundUp_;
}

void WebPlatform::ReleaseSound() {
  if (!soundUp_) return;
  Detach();
  gift_page_release_sound();
  soundUp_ = false;
}

bool WebPlatform::StartMusic() { return soundUp_; }

void WebPlatform::Detach() {
  current_ = nullptr;
  if (soundUp_) gift_page_music_playing(0);
}

void WebPlatform::PlayMusic(int slot) {
  Detach();
  ModulePlayer* module = SlotModule(slot);
  if (module == nullptr || !soundUp_) return;
  if (!module->Restart()) return;
  current_ = module;
  volume_ = kFullMusicVolume;
  rendered_ = 0;
  anchorSample_ = -1;
  lastHeard_ = 0;
  ClosePair();
  ring_.Clear();
  gift_page_music_playing(1);
}

void WebPlatform::SetMusicVolume(int slot, int playerVolume) {
  if (current_ == nullptr || SlotModule(slot) != current_) return;
  volume_ = std::clamp(playerVolume, 0, kFullMusicVolume);
}

const int16_t* WebPlatform::RenderAudio(int frames, double playbackTime) {
  if (current_ == nullptr || frames <= 0) return nullptr;
  audio_.resize(2 * static_cast<size_t>(frames));
  anchorSample_ = rendered_;
  anchorTime_ = playbackTime;
  for (int done = 0; done < frames; done += kChunkFrames) {
    const int n = std::min(kChunkFrames, frames - done);
    current_->SetVolume(volume_);
    current_->Render(audio_.data() + 2 * done, static_cast<size_t>(n));
    rendered_ += n;
    ring_.Push(AudioStamp{rendered_, current_->Order(), current_->Row()});
  }
  return audio_.data();
}

AudioStamp WebPlatform::HeardStamp() {
  if (anchorSample_ < 0) return AudioStamp{};  // nothing rendered yet
  // The anchor's sample plays at the anchor's time; the output moves on at the sample rate.
  const double since = (gift_page_heard_time() - anchorTime_) * kMusicRate;
  const int64_t heard =
      std::max(std::min(anchorSample_ + static_cast<int64_t>(std::floor(since)), rendered_), lastHeard_);
  lastHeard_ = heard;
  if (heard <= 0) return AudioStamp{};  // the song's first sample is not heard yet
  AudioStamp stamp;
  return ring_.Find(heard, &stamp) ? stamp : AudioStamp{};
}
