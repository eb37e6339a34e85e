// The SDL realisation's sound: the audio device, the module heard, and its order and row as heard.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlPlatform.h"

namespace {
constexpr int kChunkFrames = 256;    // rendered per stamp: order and row are exact to 5.8 ms
constexpr int kDeviceFrames = 1024;  // asked for per device buffer
}  // namespace

// ---- Audio thread ----
void SdlPlatform::AudioCallback(void* self, uint8_t* stream, int bytes) {
  static_cast<SdlPlatform*>(self)->FillAudio(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

void SdlPlatform::FillAudio(int16_t* out, int frames) {
  const uint64_t began = SDL_GetPerformanceCounter();
  ModulePlayer* module = current_;  // changed only while the device is locked, so not during this call
  if (module == nullptr) {
    std::fill(out, out + 2 * frames, int16_t{0});
    return;
  }
  const int volume = volume_.load(std::memory_order_relaxed);
  for (int done = 0; done < frames; done += kChunkFrames) {
    const int n = std::min(kChunkFrames, frames - done);
    module->SetVolume(volume);
    module->Render(out + 2 * done, static_cast<size_t>(n));
    rendered_ += n;
    ring_.Push(AudioStamp{rendered_, module->Order(), module->Row()});
  }
  const uint64_t seq = clockSeq_.load(std::memory_order_relaxed);
  clockSeq_.store(seq + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  clockRendered_.store(rendered_, std::memory_order_relaxed);
  clockCounter_.store(began, std::memory_order_relaxed);
  clockSeq_.store(seq + 2, std::memory_order_release);
}

// ---- Frame thread ----
bool SdlPlatform::StartSound() {
  if (device_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kMusicRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = &SdlPlatform::AudioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the hardware takes; the callback always sees this format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceFrames_ = have.samples > 0 ? have.samples : kDeviceFrames;
  return true;  // paused until a module plays
}

void SdlPlatform::ReleaseSound() {
  if (device_ == 0) return;
  Detach();
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

// The player needs nothing but the device: a second call finds it open and succeeds again.
bool SdlPlatform::StartMusic() { return device_ != 0; }

void SdlPlatform::Detach() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  current_ = nullptr;
  startPending_ = false;
  if (device_ != 0) {
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 1);
  }
}

void SdlPlatform::PlayMusic(int slot) {
  Detach();
  ModulePlayer* module = SlotModule(slot);
  if (module == nullptr || device_ == 0) return;
  // Not heard now, so the frame thread may start it afresh.
  if (!module->Restart()) return;
  SDL_LockAudioDevice(device_);
  rendered_ = 0;
  ring_.Clear();
  clockSeq_.store(0, std::memory_order_relaxed);
  clockRendered_.store(0, std::memory_order_relaxed);
  volume_.store(kFullMusicVolume, std::memory_order_relaxed);
  current_ = module;
  SDL_UnlockAudioDevice(device_);
  lastHeard_ = 0;
  ClosePair();
  // The device starts at the next volume change, music query or frame: a volume set right after
  // PlayMusic, as the show does to start its music silent, then holds from the first sample.
  startPending_ = true;
  if (window_ != nullptr) SDL_RaiseWindow(window_);
}

void SdlPlatform::StartIfPending() {
  if (!startPending_ || device_ == 0) return;
  startPending_ = false;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlPlatform::SetMusicVolume(int slot, int playerVolume) {
  if (current_ == nullptr || SlotModule(slot) != current_) return;
  volume_.store(std::clamp(playerVolume, 0, kFullMusicVolume), std::memory_order_relaxed);
  StartIfPending();
}

AudioStamp SdlPlatform::HeardStamp() {
  int64_t renderedEnd = 0;
  uint64_t began = 0;
  for (;;) {
    const uint64_t seq = clockSeq_.load(std::memory_order_acquire);
    renderedEnd = clockRendered_.load(std::memory_order_relaxed);
    began = clockCounter_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if ((seq & 1) == 0 && clockSeq_.load(std::memory_order_relaxed) == seq) break;
  }
  if (renderedEnd == 0) return AudioStamp{};  // not one chunk rendered yet
  // When the callback began, the device still held what it had and SDL's backend about one more
  // buffer: the sample at the output was that far behind what the callback rendered. From then
  // on the output moves at the sample rate, for at most one buffer until the next callback.
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t elapsed = SDL_GetPerformanceCounter() - began;
  const int64_t moved =
      std::min<int64_t>(static_cast<int64_t>(elapsed * kMusicRate / (frequency ? frequency : 1)), deviceFrames_);
  const int64_t heard = std::max(renderedEnd - 2 * int64_t{deviceFrames_} + moved, lastHeard_);
  lastHeard_ = heard;
  if (heard < 0) return AudioStamp{};  // the song's first chunk is not at the output yet
  AudioStamp stamp;
  return ring_.Find(heard, &stamp) ? stamp : AudioStamp{};
}
