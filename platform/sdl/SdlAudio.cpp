// The SDL realisation's sound: the audio device the music core plays through, and which sample
// of it the listener hears now.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlPlatform.h"

namespace {
constexpr int kChunkFrames = 256;    // rendered per stamp: order and row are exact to 5.8 ms
constexpr int kDeviceFrames = 1024;  // asked for per device buffer
}  // namespace

SdlPlatform::SdlPlatform() : MusicPlatform(kChunkFrames) {}

// ---- Audio thread ----
void SdlPlatform::AudioCallback(void* self, uint8_t* stream, int bytes) {
  auto* platform = static_cast<SdlPlatform*>(self);
  const uint64_t began = SDL_GetPerformanceCounter();
  platform->Music().Render(reinterpret_cast<int16_t*>(stream), bytes / 4, static_cast<double>(began));
}

// ---- Frame thread ----
bool SdlPlatform::Open() {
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

void SdlPlatform::Close() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void SdlPlatform::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlPlatform::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlPlatform::Resume() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

void SdlPlatform::Pause() {
  if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
}

int64_t SdlPlatform::HeardSample(const RenderMark& last) {
  // When the callback began, the device still held what it had and SDL's backend about one more
  // buffer: the sample at the output was that far behind what the callback rendered. From then
  // on the output moves at the sample rate, for at most one buffer until the next callback.
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t began = static_cast<uint64_t>(last.time);
  const uint64_t elapsed = SDL_GetPerformanceCounter() - began;
  const int64_t moved =
      std::min<int64_t>(static_cast<int64_t>(elapsed * kMusicRate / (frequency ? frequency : 1)), deviceFrames_);
  return last.sampleEnd - 2 * int64_t{deviceFrames_} + moved;
}
