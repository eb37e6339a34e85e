// The headless realisation: scripted keys, recorded frames and messages, music in lockstep.
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>


namespace {
struct ScriptedKey {
  long frame;  // the frame during which snapshots see the state, from 1
  int code;    // PC scan code
  bool down;
};
}  // namespace

struct HeadlessPlatform::State {
  int fps = 100;                   // frames per second of show time
  uint32_t ticks = 0;              // milliseconds answered by TickCount
  std::vector<ScriptedKey> script;  // ordered by frame, then by the order of scripting
  size_t scriptNext = 0;           // first entry not yet in keys
  uint8_t keys[256] = {};          // key states by scan code, non-zero = down
  long frameLimit = -1;            // frames after which the run ends; -1: none
  std::function<void(long)> onFrame;
  std::function<void(long, const FrameRows&, const GammaRamp&)> onFrameShown;
  const FrameRows* shownRows = nullptr;    // the frame ShowFrame had this frame; null: none
  const GammaRamp* shownRamp = nullptr;
  std::function<void(const int16_t*, size_t)> onAudio;
  std::set<std::string> failing;   // Start operations made to fail
  int reportedHz = 100;            // refresh rate OpenScreen reports
  bool active = true;
  long frames = 0;                 // frames presented
  long displayed = 0;              // frames that reached ShowFrame
  std::vector<std::string> messages;
  bool messagesWritten = true;     // message boxes go to standard error
  long sampleCarry = 0;            // remainder of 44,100 / fps carried to the next frame
  std::vector<int16_t> audio;      // one frame of stereo samples, sized once

  bool Fails(const char* what) const { return failing.count(what) != 0; }
};

// Each frame's music is rendered in one piece, so order and row are those of its last sample.
HeadlessPlatform::HeadlessPlatform(int fps) : MusicPlatform(0), state_(std::make_unique<State>()) {
  state_->fps = std::max(fps, 1);
  state_->audio.assign(2 * (kMusicRate / state_->fps + 1), 0);
}

HeadlessPlatform::~HeadlessPlatform() = default;

void HeadlessPlatform::SetTickCount(uint32_t ticks) { state_->ticks = ticks; }

void HeadlessPlatform::ScriptKey(long frame, int code, bool down) {
  if (code < 0 || code > 255) return;
  auto& script = state_->script;
  // Keep the script ordered by frame; entries for one frame apply in the order they were given.
  auto at = std::upper_bound(script.begin() + static_cast<long>(state_->scriptNext), script.end(), frame,
                             [](long f, const ScriptedKey& k) { return f < k.frame; });
  script.insert(at, ScriptedKey{frame, code, down});
}

void HeadlessPlatform::SetFrameLimit(long frames) { state_->frameLimit = frames; }
void HeadlessPlatform::OnFrame(std::function<void(long)> callback) { state_->onFrame = std::move(callback); }
void HeadlessPlatform::OnFrameShown(std::function<void(long, const FrameRows&, const GammaRamp&)> callback) {
  state_->onFrameShown = std::move(callback);
}
void HeadlessPlatform::OnAudio(std::function<void(const int16_t*, size_t)> callback) {
  state_->onAudio = std::move(callback);
}
void HeadlessPlatform::FailStart(const std::string& what) { state_->failing.insert(what); }
void HeadlessPlatform::SetReportedRefreshRate(int hz) { state_->reportedHz = hz; }
void HeadlessPlatform::SetActive(bool active) { state_->active = active; }

long HeadlessPlatform::FramesShown() const { return state_->frames; }
long HeadlessPlatform::FramesDisplayed() const { return state_->displayed; }
void HeadlessPlatform::SetMessagesWritten(bool written) { state_->messagesWritten = written; }
const std::vector<std::string>& HeadlessPlatform::Messages() const { return state_->messages; }
std::string HeadlessPlatform::LastTracker() const { return Music().LastTracker(); }
int HeadlessPlatform::PlayerVolume() const { return Music().Volume(); }

// ---- Graphics ----
bool HeadlessPlatform::StartGraphics() { return !state_->Fails("graphics"); }
bool HeadlessPlatform::StartQuads() { return !state_->Fails("quads"); }

bool HeadlessPlatform::OpenScreen(int, int, int, const char*, int, int* reportedHz) {
  if (state_->Fails("screen")) return false;
  if (reportedHz != nullptr) *reportedHz = state_->reportedHz;
  return true;
}

void HeadlessPlatform::CloseScreen() {}
void HeadlessPlatform::ReleaseGraphics() {}
void HeadlessPlatform::PumpEvents() {}
bool HeadlessPlatform::IsActive() { return state_->active; }

bool HeadlessPlatform::QuitRequested() {
  return state_->frameLimit >= 0 && state_->frames >= state_->frameLimit;
}

void HeadlessPlatform::ShowFrame(const FrameRows& frame, const GammaRamp& ramp) {
  ++state_->displayed;
  state_->shownRows = &frame;
  state_->shownRamp = &ramp;
}

void HeadlessPlatform::FrameDone() {
  State& s = *state_;
  ++s.frames;
  // One frame of show time is 44,100 / fps samples; the remainder waits for the next frame.
  s.sampleCarry += kMusicRate;
  const size_t count = static_cast<size_t>(s.sampleCarry / s.fps);
  s.sampleCarry %= s.fps;
  Music().Render(s.audio.data(), static_cast<int>(count), 0);
  MusicPlatform::FrameDone();
  if (s.onAudio) s.onAudio(s.audio.data(), count);
  if (s.onFrameShown && s.shownRows != nullptr) s.onFrameShown(s.frames, *s.shownRows, *s.shownRamp);
  s.shownRows = nullptr;
  s.shownRamp = nullptr;
  if (s.onFrame) s.onFrame(s.frames);
}

// ---- Clocks: no counter, so no frame cap; the tick count is whatever the caller set ----
uint32_t HeadlessPlatform::TickCount() { return state_->ticks; }
uint64_t HeadlessPlatform::CounterFrequency() { return 0; }
uint64_t HeadlessPlatform::Counter() { return 0; }

// ---- Messages ----
void HeadlessPlatform::ShowMessage(const char* title, const char* text) {
  const std::string t = title ? title : "";
  const std::string x = text ? text : "";
  state_->messages.push_back(t + "|" + x);
  // One line per line of the box: CR LF becomes a line break of the terminal.
  std::string out = t + ": ";
  for (size_t i = 0; i < x.size(); ++i) {
    if (x[i] == '\r' && i + 1 < x.size() && x[i + 1] == '\n') continue;
    out += x[i];
  }
  out += '\n';
  if (state_->messagesWritten) std::fwrite(out.data(), 1, out.size(), stderr);
}

// ---- Keyboard ----
bool HeadlessPlatform::StartKeyboard() { return !state_->Fails("keyboard"); }

bool HeadlessPlatform::ReadKeys(uint8_t states[256]) {
  State& s = *state_;
  // Snapshots taken while frame F is being made (F - 1 presented) see the script up to frame F.
  const long coming = s.frames + 1;
  while (s.scriptNext < s.script.size() && s.script[s.scriptNext].frame <= coming) {
    const ScriptedKey& k = s.script[s.scriptNext++];
    s.keys[k.code] = k.down ? 0x80 : 0;
  }
  std::memcpy(states, s.keys, sizeof s.keys);
  return true;
}

void HeadlessPlatform::ReleaseKeyboard() {}

// ---- Sound and music: the output the music core plays through ----
bool HeadlessPlatform::Open() { return !state_->Fails("sound"); }
bool HeadlessPlatform::MusicReady() { return !state_->Fails("music"); }
