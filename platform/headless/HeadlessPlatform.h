// The headless realisation: a memory back buffer, music rendered in lockstep with the frames,
// scripted keys and message boxes written to standard error. Deterministic: the same data, seed,
// keys and frame rate give the same frames and the same sound.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/music/MusicPlatform.h"

class HeadlessPlatform : public MusicPlatform {
 public:
  // fps: frames per second of show time; each PresentFrame renders 44,100 / fps samples of music
  // (the remainder carried, so no sample is lost).
  explicit HeadlessPlatform(int fps = 100);
  ~HeadlessPlatform() override;

  // The value TickCount answers, so SeedRandom is repeatable.
  void SetTickCount(uint32_t ticks);
  // Sets a key's state (PC scan code) before frame `frame`; frames are numbered from 1 across the run.
  void ScriptKey(long frame, int code, bool down);
  // After this many frames the run ends as if the window were closed (Escape held from then on).
  void SetFrameLimit(long frames);
  // Called at the end of every PresentFrame with the number of the frame just presented.
  void OnFrame(std::function<void(long frame)> callback);
  // Called at the end of every PresentFrame that showed its frame (the window active), before
  // OnFrame, with the frame's rows (640 x 480, 0x00RRGGBB) and the ramp it was shown through.
  void OnFrameShown(std::function<void(long frame, const FrameRows& rows, const GammaRamp& ramp)> callback);
  // Receives the music as heard, volume applied: 16-bit stereo interleaved, 44,100 Hz.
  void OnAudio(std::function<void(const int16_t* samples, size_t frames)> callback);
  // Makes the named Start operation fail: "graphics", "keyboard", "quads", "sound", "music", "screen".
  void FailStart(const std::string& what);

  // The refresh rate OpenScreen reports (100 unless set; 0 stands for a display that reports none).
  void SetReportedRefreshRate(int hz);
  // While false the window counts as not active: PresentFrame shows nothing, the frames go on.
  void SetActive(bool active);
  // While false message boxes are only recorded (Messages), not written to standard error.
  void SetMessagesWritten(bool written);

  long FramesShown() const;                          // frames presented so far
  long FramesDisplayed() const;                      // frames that reached ShowFrame
  const std::vector<std::string>& Messages() const;  // "title|text" of every message box
  std::string LastTracker() const;                   // tracker that wrote the last loaded module
  int PlayerVolume() const;                          // the current module's volume, 0..64

  // Platform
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
  void FrameDone() override;
  uint32_t TickCount() override;
  uint64_t CounterFrequency() override;
  uint64_t Counter() override;
  void ShowMessage(const char* title, const char* text) override;
  bool StartKeyboard() override;
  bool ReadKeys(uint8_t states[256]) override;
  void ReleaseKeyboard() override;

 protected:
  // MusicOutput: no device; the music is rendered in lockstep by FrameDone and heard as rendered.
  bool Open() override;
  void Close() override {}
  bool IsOpen() override { return true; }
  bool MusicReady() override;
  void Resume() override {}
  void Pause() override {}
  int64_t HeardSample(const RenderMark& last) override { return last.sampleEnd; }

 private:
  struct State;
  std::unique_ptr<State> state_;
};
