// The SDL realisation: desktop full screen with vsync, the audio device the music core plays
// through, the keyboard by PC scan code, message boxes. Everything runs on the frame thread except
// the audio callback, which alone renders the module being heard.
#pragma once
#include <cstdint>

#include "platform/music/MusicPlatform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlPlatform : public MusicPlatform {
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
  void ShowFrame(const FrameRows& frame, const GammaRamp& ramp) override;

  uint32_t TickCount() override;
  uint64_t CounterFrequency() override;
  uint64_t Counter() override;

  void ShowMessage(const char* title, const char* text) override;

  bool StartKeyboard() override;
  bool ReadKeys(uint8_t states[256]) override;
  void ReleaseKeyboard() override;


 protected:
  // MusicOutput: the SDL audio device.
  bool Open() override;
  void Close() override;
  bool IsOpen() override { return device_ != 0; }
  void Lock() override;
  void Unlock() override;
  void Resume() override;
  void Pause() override;
  int64_t HeardSample(const RenderMark& last) override;

 private:
  static void AudioCallback(void* self, uint8_t* stream, int bytes);  // audio thread

  // ---- Display (frame thread) ----
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // 640 x 480 XRGB, streaming
  bool active_ = true;              // the window has the focus and is not minimised
  bool quit_ = false;               // the viewer asked to close the window

  // ---- Keyboard (frame thread) ----
  uint8_t lastKeys_[256] = {};  // last snapshot by PC scan code, kept while the window is inactive

  // ---- Audio device ----
  uint32_t device_ = 0;   // SDL audio device, 0 while closed
  int deviceFrames_ = 0;  // sample frames per device buffer
};
