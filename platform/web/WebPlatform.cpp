// The web realisation: canvas, animation frames, in-page dialogs, keys, Web Audio. The page's half
// (page.html under packaging/web) keeps the browser objects in Module.giftPage; the functions
// below reach them, and the page calls back through the exported GiftWeb* functions.
#include "platform/web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/draw/Canvas.h"
#include "platform/files/CodePage1251.h"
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
// 1: the page draws the frame itself, through the ramp (WebGL); 0: it takes RGBA bytes.
EM_JS(int, gift_page_takes_raw_frame, (), { return Module.giftPage.takesRawFrame() ? 1 : 0; });
// The frame as the show made it (XRGB words), the ramp in force, the frame through the ramp as
// RGBA bytes (null when the page takes the raw frame) and the milliseconds that conversion took.
EM_JS(void, gift_page_put_frame, (const uint32_t* pixels, const uint16_t* ramp, const uint32_t* rgba,
                                  double convertMs), {
  Module.giftPage.putFrame(pixels, ramp, rgba, convertMs);
});
// Gives the page the thread until its next animation frame (the display's retrace).
EM_ASYNC_JS(void, gift_page_wait_frame, (), { await Module.giftPage.waitFrame(); });
// Gives the page the thread for a moment while nothing is shown.
EM_ASYNC_JS(void, gift_page_idle, (), { await Module.giftPage.idle(); });
EM_ASYNC_JS(void, gift_page_sleep, (int ms), { await Module.giftPage.sleep(ms); });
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
// 1: the music is heard; 0: the sound could not start; -1: it is still starting.
EM_JS(int, gift_page_sound_state, (), { return Module.giftPage.soundState(); });
EM_JS(void, gift_page_frame_done, (double musicSeconds, int order), {
  Module.giftPage.frameDone(musicSeconds, order);
});
EM_JS(int, gift_page_hidden, (), { return Module.giftPage.hidden() ? 1 : 0; });
// Returns once the page is shown again, its music clock stopped meanwhile, with the frames to make
// before the music goes on (at hz frames a second).
EM_ASYNC_JS(int, gift_page_hold_while_hidden, (int hz), { return await Module.giftPage.holdWhileHidden(hz); });
// Starts the music again after a hold; returns once its clock moves.
EM_ASYNC_JS(void, gift_page_end_hold, (), { await Module.giftPage.endHold(); });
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

WebPlatform::WebPlatform()
    : MusicPlatform(kChunkFrames), rgba_(static_cast<size_t>(kScreenWidth) * kScreenHeight) {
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

void WebPlatform::RunAhead(int untilOrder, long untilFrames) {
  aheadOrder_ = untilOrder;
  aheadLimit_ = untilFrames;
  aheadFrames_ = 0;
  SetRunningAhead(true);
}

void WebPlatform::SetRunningAhead(bool on) {
  if (on == runningAhead_) return;
  runningAhead_ = on;
  SetPixelsSkipped(on);
  if (on) {
    lockstepHz_ = 60;
    sampleCarry_ = 0;
  }
  // The music goes on from the sample reached: heard when the sound is up, else still unheard.
  if (!on) silent_ = soundUp_ && gift_page_sound_state() == 0;
}

// ---- Graphics ----
bool WebPlatform::StartGraphics() {
  if (!videoUp_) videoUp_ = gift_page_start_graphics() != 0;
  return videoUp_;
}

bool WebPlatform::StartQuads() { return videoUp_; }  // quads are drawn in software

bool WebPlatform::OpenScreen(int width, int height, int, const char*, int refreshHz, int* reportedHz) {
  if (!videoUp_ || width != kScreenWidth || height != kScreenHeight) return false;
  const int hz = gift_page_open_screen();
  if (hz < 0) return false;
  // The frames follow the display, held to the asked rate (the pace lets one more through); a
  // display of unknown rate is most likely a 60 Hz one.
  const int cap = refreshHz > 0 ? refreshHz + 1 : 0;
  lockstepHz_ = hz > 0 ? (cap > 0 ? std::min(hz, cap) : hz) : 60;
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

void WebPlatform::PumpEvents() {}  // the page delivers its events between frames

bool WebPlatform::IsActive() { return screenOpen_ && !runningAhead_ && gift_page_visible() != 0; }
bool WebPlatform::QuitRequested() { return quit_; }

void WebPlatform::ShowFrame(const FrameRows& frame, const GammaRamp& ramp) {
  if (!screenOpen_) return;
  // The page reads the frame as one block.
  const uint32_t* pixels = GatherRows(frame, gathered_);
  const uint32_t* rgba = nullptr;
  double convertMs = 0;
  if (gift_page_takes_raw_frame() == 0) {
    const double start = emscripten_get_now();
    CopyThroughRampToRgba(pixels, rgba_.data(), rgba_.size(), ramp);
    convertMs = emscripten_get_now() - start;
    rgba = rgba_.data();
  }
  gift_page_put_frame(pixels, ramp.red, rgba, convertMs);
  if (catchUp_ == 0) gift_page_wait_frame();  // frames catching up with the music do not wait
  yielded_ = true;
}

void WebPlatform::FrameDone() {
  if (runningAhead_) {
    if (soundUp_) StepSilentMusic();
    MusicPlatform::FrameDone();
    gift_page_frame_done(static_cast<double>(heardSample_) / kMusicRate, lastOrder_);
    ++aheadFrames_;
    if ((aheadOrder_ >= 0 && lastOrder_ >= aheadOrder_) || (aheadLimit_ >= 0 && aheadFrames_ >= aheadLimit_))
      SetRunningAhead(false);
    else if (aheadFrames_ % 500 == 0)
      gift_page_idle();
    return;
  }
  if (soundUp_) {
    const int state = gift_page_sound_state();
    if (state >= 0) silent_ = state == 0;
    if (silent_) StepSilentMusic();
  }
  MusicPlatform::FrameDone();
  gift_page_frame_done(static_cast<double>(heardSample_) / kMusicRate, lastOrder_);
  // A hidden page holds the show and its music; shown again, the frames first catch up with the
  // music, which then goes on with them.
  if (catchUp_ > 0 && --catchUp_ == 0) gift_page_end_hold();
  if (gift_page_hidden() != 0) {
    catchUp_ = std::max(catchUp_, gift_page_hold_while_hidden(lockstepHz_));
    if (catchUp_ == 0) gift_page_end_hold();
    yielded_ = true;
  }
  // A frame that neither waited for the display nor slept still hands the thread over once, or
  // the page would freeze.
  if (!yielded_) gift_page_idle();
  yielded_ = false;
}

int WebPlatform::GetMusicPosition() {
  lastOrder_ = MusicPlatform::GetMusicPosition();
  return lastOrder_;
}

// ---- Clocks ----
uint32_t WebPlatform::TickCount() { return static_cast<uint32_t>(std::fmod(gift_page_date_now(), 4294967296.0)); }
// Running ahead, no counter: the frames are not held to the show's pace.
uint64_t WebPlatform::CounterFrequency() { return runningAhead_ ? 0 : 1000000; }  // microseconds
uint64_t WebPlatform::Counter() { return static_cast<uint64_t>(emscripten_get_now() * 1000.0); }

void WebPlatform::Sleep(uint64_t counterTicks) {
  if (runningAhead_) return;
  // Whole milliseconds go to the page (a timer); the frame pace watches the counter for the rest.
  const uint64_t ms = counterTicks / 1000;
  if (ms == 0) return;
  gift_page_sleep(static_cast<int>(std::min<uint64_t>(ms, 1000000)));
  yielded_ = true;
}

// ---- Messages ----
void WebPlatform::ShowMessage(const char* title, const char* text) {
  // The opening message comes once sound is ready and before the screen first opens: its OK may
  // also take the page to full screen. The closing one comes after the screen has closed.
  const bool opening = soundUp_ && !screenEverOpened_;
  // The page shows UTF-8; the code page is converted here, as for every other display.
  const std::string titleUtf8 = Cp1251TextToUtf8(title);
  const std::string textUtf8 = Cp1251TextToUtf8(text);
  gift_page_message(titleUtf8.c_str(), static_cast<int>(titleUtf8.size()), textUtf8.c_str(),
                    static_cast<int>(textUtf8.size()), opening ? 1 : 0);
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

// ---- Sound: the output the music core plays through ----
// The output always opens: a page without sound plays on silent (and says so) rather than stop.
bool WebPlatform::Open() {
  if (!soundUp_) {
    gift_page_start_sound();
    soundUp_ = true;
    silent_ = false;
    sampleCarry_ = 0;
  }
  return true;
}

void WebPlatform::Close() {
  gift_page_release_sound();
  soundUp_ = false;
}

void WebPlatform::StepSilentMusic() {
  if (!Music().Playing()) {
    sampleCarry_ = 0;
    return;
  }
  // One frame of the show is 44,100 / lockstepHz_ samples; the remainder goes to the next frame.
  sampleCarry_ += kMusicRate;
  const int frames = sampleCarry_ / lockstepHz_;
  sampleCarry_ %= lockstepHz_;
  audio_.resize(2 * static_cast<size_t>(frames));
  // Stamped with the audio clock: should the sound start later, the heard position goes on from here.
  Music().Render(audio_.data(), frames, gift_page_heard_time());
}

void WebPlatform::Resume() { gift_page_music_playing(1); }

void WebPlatform::Pause() {
  if (soundUp_) gift_page_music_playing(0);
}

const int16_t* WebPlatform::RenderAudio(int frames, double playbackTime) {
  if (frames <= 0 || silent_ || runningAhead_ || !Music().Playing()) return nullptr;
  audio_.resize(2 * static_cast<size_t>(frames));
  Music().Render(audio_.data(), frames, playbackTime);
  return audio_.data();
}

int64_t WebPlatform::HeardSample(const RenderMark& last) {
  // Unheard, the listener is where the frames have carried the music.
  if (silent_ || runningAhead_) return heardSample_ = last.sampleEnd;
  // The render's first sample plays at its time; the output moves on at the sample rate, and
  // never past what was rendered.
  const double since = (gift_page_heard_time() - last.time) * kMusicRate;
  heardSample_ = std::min(last.sampleStart + static_cast<int64_t>(std::floor(since)), last.sampleEnd);
  return heardSample_;
}
