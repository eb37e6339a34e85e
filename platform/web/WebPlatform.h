// The web realisation: the show in a browser page. The frame goes to a 640 x 480 canvas scaled with
// its aspect kept on black (drawn through the ramp by WebGL, or converted here for a 2D canvas:
// the page picks whichever costs its thread less), each PresentFrame waits for the browser's next animation frame (the
// program is built with ASYNCIFY, so the scenes' loops yield to the page there), messages are
// in-page dialogs whose OK is the gesture that lets sound start, keys arrive by physical position,
// and the music plays through Web Audio: rendered here in chunks the page's AudioWorklet asks for
// (a script processor where the worklet cannot start).
// Where the sound cannot start the music goes on in lockstep with the frames, unheard, as in the
// headless runner; while the page is hidden the show and its music stand still together.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/music/MusicPlatform.h"

class WebPlatform : public MusicPlatform {
 public:
  WebPlatform();
  ~WebPlatform() override;

  // Called by the page (through exported functions) between the program's own steps.
  void KeyChanged(int scanCode, bool down);  // a key went down or up; -1 drops every key
  void QuitFromPage();                       // the page is being closed
  // Renders frames of music for the audio output; the first of them plays at playbackTime (seconds
  // on the page's audio clock). Null when no module is heard: the page then plays silence.
  const int16_t* RenderAudio(int frames, double playbackTime);
  // Running ahead, the show makes its frames as fast as it can without showing them, its music
  // unheard in lockstep at 60 frames a second (as the checker runs it); the page keeps the thread
  // now and then. Turned off, the show plays on from there as usual.
  void SetRunningAhead(bool on);
  // Runs ahead until the music reaches order position untilOrder, or for untilFrames frames (-1:
  // no such limit).
  void RunAhead(int untilOrder, long untilFrames);
  bool RunningAhead() const { return runningAhead_; }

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
  int GetMusicPosition() override;  // also noted for the page's figures

  uint32_t TickCount() override;
  uint64_t CounterFrequency() override;
  uint64_t Counter() override;
  void Sleep(uint64_t counterTicks) override;  // hands the thread to the page meanwhile

  void ShowMessage(const char* title, const char* text) override;

  bool StartKeyboard() override;
  bool ReadKeys(uint8_t states[256]) override;
  void ReleaseKeyboard() override;


 protected:
  // MusicOutput: Web Audio on the page.
  bool Open() override;
  void Close() override;
  bool IsOpen() override { return soundUp_; }
  void Resume() override;
  void Pause() override;
  int64_t HeardSample(const RenderMark& last) override;  // last.time: the page's audio clock

 private:
  // ---- Display ----
  bool videoUp_ = false;
  bool screenOpen_ = false;
  bool screenEverOpened_ = false;  // messages after that are not the opening one
  bool quit_ = false;              // the page is closing
  bool yielded_ = false;           // the page has had the thread since the last FrameDone
  bool runningAhead_ = false;
  long aheadFrames_ = 0;           // frames made while running ahead
  int aheadOrder_ = -1;            // running ahead ends at this order position, or
  long aheadLimit_ = -1;           // ... after these frames
  int catchUp_ = 0;                // frames to make, unwaited, before the music goes on after a hold
  std::vector<uint32_t> gathered_;  // the frame's rows in one block, when they lie apart
  std::vector<uint32_t> rgba_;     // the frame through the ramp, as a 2D canvas takes it (RGBA bytes)

  // ---- Keyboard ----
  uint8_t keys_[256] = {};  // by PC scan code, non-zero = down

  // ---- Sound (all on the page's one thread) ----
  void StepSilentMusic();  // one frame's music, rendered unheard
  bool soundUp_ = false;
  bool silent_ = false;              // the sound could not start: the frames carry the music on
  int lockstepHz_ = 60;              // frames a second the show makes, for the unheard music
  int sampleCarry_ = 0;              // samples a frame owes the next one (times lockstepHz_)
  int64_t heardSample_ = 0;          // the music's sample the show last heard
  int lastOrder_ = 0;                // ... and its order position
  std::vector<int16_t> audio_;       // the last rendered buffer, stereo interleaved
};
