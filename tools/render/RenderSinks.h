// Where a headless run's output goes: each sink takes the frames as shown, the music as heard and
// the show's events it needs. giftshow-render makes one per output asked for (PNG frames, WAV,
// video, trace) and hands every run's frame and sound to all of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "show/ShowSequence.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderRun.h"

class HeadlessPlatform;

class RenderSink {
 public:
  virtual ~RenderSink() = default;

  // Whether Frame wants frame `frame` (from 1): the run turns only those through the ramp.
  virtual bool WantsFrame(long /*frame*/) const { return false; }
  // Frame `frame` as the viewer sees it: 640 x 480 pixels 0x00RRGGBB after the gamma ramp.
  virtual void Frame(long /*frame*/, const uint32_t* /*shown*/) {}
  // Every frame, shown or not, once its sound has gone to Sound.
  virtual void FrameDone(long /*frame*/) {}
  // The music of each frame as heard: 16-bit stereo interleaved, `frames` sample pairs.
  virtual void Sound(const int16_t* /*samples*/, size_t /*frames*/) {}
  virtual void SceneStarting(ShowScene /*scene*/) {}
  virtual void SceneEnded(ShowScene /*scene*/, bool /*finished*/) {}
  virtual void MusicLoaded(const char* /*file*/, bool /*loaded*/) {}
  // After the run: completes the output. False when it could not (the reason is on standard error).
  virtual bool Finish(RenderReport& /*report*/) { return true; }
};

// The sinks the options ask for beside the video (VideoSink.h), each ready to take the run (files
// opened). False, with the reason on standard error, when one cannot start.
// seed: the tick count the run is seeded with, for the trace.
bool MakeRenderSinks(const RenderOptions& options, uint32_t seed, HeadlessPlatform& platform,
                     std::vector<std::unique_ptr<RenderSink>>& sinks);

// The sinks, one per output.
std::unique_ptr<RenderSink> MakePngSink(const std::vector<PngOption>& pngs);
std::unique_ptr<RenderSink> MakeWavSink(const std::string& file);  // null when it cannot be opened
std::unique_ptr<RenderSink> MakeTraceSink(std::FILE* out, HeadlessPlatform& platform, uint32_t seed, int fps);
