// What a realisation gives the music core: its output device. The core plays the modules; the
// output only opens and closes the device, lets it pull samples or not, and says which sample the
// listener hears now.
#pragma once
#include <cstdint>

// Where the last render of the core began and ended, and when, on the output's own clock.
struct RenderMark {
  int64_t sampleStart = 0;  // samples rendered since PlayMusic before that render
  int64_t sampleEnd = 0;    // ... and after it; 0: nothing rendered yet
  double time = 0;          // the output's time of the render (counter ticks, seconds, ...)
};

class MusicOutput {
 public:
  virtual ~MusicOutput() = default;

  virtual bool Open() = 0;    // StartSound: the device, not yet pulling
  virtual void Close() = 0;   // ReleaseSound
  virtual bool IsOpen() = 0;  // a module plays only on an open output
  // StartMusic: whether modules can play; the output needs nothing beyond being open.
  virtual bool MusicReady() { return IsOpen(); }
  // While locked the output pulls nothing, so the core may change the module heard.
  virtual void Lock() {}
  virtual void Unlock() {}
  virtual void Resume() = 0;  // pull samples from the core (MusicCore::Render) from now on
  virtual void Pause() = 0;   // pull nothing more
  // The sample (counted since PlayMusic) reaching the listener now, worked out from the last
  // render; negative while the song's first sample is still on its way.
  virtual int64_t HeardSample(const RenderMark& last) = 0;
};
