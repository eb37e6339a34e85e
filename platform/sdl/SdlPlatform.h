// The SDL realisation: desktop full screen with vsync, the audio device playing the module player,
// the keyboard by PC scan code, message boxes. Everything runs on the frame thread except the
// audio callback, which alone touches the module being heard.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/music/AudioRing.h"
#include "platform/music/ModulePlayer.h"
#include "platform/music/SlotMusic.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlPlatform : public SlotMusicPlatform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  bool StartGraphics() override;
  bool StartQuads() override;
  bool OpenScreen(int width, int height, int depth, const char* title, int refreshHz,
                  int* reportedHz) override;
  void CloseScreen() override;
  void ReleaseGraphics() override;
  void PumpEvents() override;
  bool IsActive() override;
  bool QuitRequested() override;
  void ShowFrame(const uint32_t* pixels, const GammaRamp& ramp) override;

  uint32_t TickCount() override;
  uint64_t CounterFrequency() override;
  uint64_t Counter() override;

  void ShowMessage(const char* title, const char* text) override;

  bool StartKeyboard() override;
  bool ReadKeys(uint8_t states[256]) override;
  void ReleaseKeyboard() override;

  bool StartSound() override;
  void ReleaseSound() override;
  bool StartMusic() override;
  void PlayMusic(int slot) override;
  void SetMusicVolume(int slot, int playerVolume) override;

 private:
  static void AudioCallback(void* self, uint8_t* stream, int bytes);
  void FillAudio(int16_t* out, int frames);  // audio thread
  void Detach() override;                    // no module is heard any more
  void StartIfPending();                     // lets the device run after PlayMusic
  void BeforeMusicQuery() override { StartIfPending(); }
  AudioStamp HeardStamp() override;          // the stamp of the sample at the output now

  // ---- Display (frame thread) ----
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // 640 x 480 XRGB, streaming
  bool active_ = true;              // the window has the focus and is not minimised
  bool quit_ = false;               // the viewer asked to close the window

  // ---- Keyboard (frame thread) ----
  uint8_t lastKeys_[256] = {};  // last snapshot by PC scan code, kept while the window is inactive

  // ---- Audio device and music ----
  uint32_t device_ = 0;   // SDL audio device, 0 while closed
  int deviceFrames_ = 0;  // sample frames per device buffer
  // The slots belong to the frame thread; current_ changes only with the device locked.
  bool startPending_ = false;        // PlayMusic attached a module; the device still waits
  std::atomic<int> volume_{kFullMusicVolume};  // the current module's volume, 0..64
  int64_t rendered_ = 0;  // audio thread: sample frames rendered since PlayMusic
  AudioRing ring_;        // audio thread -> frame thread: order and row of each rendered chunk
  // The last callback's clock: frames rendered when it returned and the counter when it began,
  // written under a sequence number (odd while written).
  std::atomic<uint64_t> clockSeq_{0};
  std::atomic<int64_t> clockRendered_{0};
  std::atomic<uint64_t> clockCounter_{0};
  int64_t lastHeard_ = 0;     // frame thread: the heard position never goes back
};
