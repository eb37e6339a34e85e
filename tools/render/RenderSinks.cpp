// The sinks of giftshow-render that need nothing beyond the show: PNG frames, the WAV file and the
// trace; and the choice of sinks for a run's options.
#include "tools/render/RenderSinks.h"

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/render/RenderOutputs.h"
#include "tools/render/RenderTrace.h"

namespace {

// The frames asked for with --png, each written as soon as it is shown.
class PngSink : public RenderSink {
 public:
  explicit PngSink(const std::vector<PngOption>& pngs) {
    for (const PngOption& png : pngs) files_.emplace(png.frame, png.file);
  }
  bool WantsFrame(long frame) const override { return files_.count(frame) != 0; }
  void Frame(long frame, const uint32_t* shown) override {
    auto [first, last] = files_.equal_range(frame);
    for (auto it = first; it != last; ++it) {
      if (!WritePng(it->second, shown, kScreenWidth, kScreenHeight)) {
        std::fprintf(stderr, "giftshow-render: cannot write %s\n", it->second.c_str());
        failed_ = true;
      }
    }
    files_.erase(first, last);
  }
  bool Finish(RenderReport&) override {
    for (const auto& [frame, file] : files_) {
      std::fprintf(stderr, "giftshow-render: frame %ld was never shown, %s not written\n", frame,
                   file.c_str());
      failed_ = true;
    }
    return !failed_;
  }

 private:
  std::multimap<long, std::string> files_;  // frame -> files still to write
  bool failed_ = false;
};

// The music as heard, as one WAV file.
class WavSink : public RenderSink {
 public:
  explicit WavSink(std::string file) : file_(std::move(file)) {}
  bool Open() { return OpenWav(wav_, file_); }
  void Sound(const int16_t* samples, size_t frames) override { AppendWav(wav_, samples, frames); }
  bool Finish(RenderReport&) override {
    if (FinishWav(wav_)) return true;
    std::fprintf(stderr, "giftshow-render: cannot write %s\n", file_.c_str());
    return false;
  }

 private:
  std::string file_;
  WavFile wav_;
};

// The show's events as lines on standard output.
class TraceSink : public RenderSink {
 public:
  TraceSink(std::FILE* out, HeadlessPlatform& platform) : platform_(platform) {
    trace_.out = out;
    trace_.platform = &platform;
  }
  void FrameDone(long frame) override { TraceFrame(trace_, frame); }
  void SceneStarting(ShowScene scene) override { TraceSceneStart(trace_, scene); }
  void SceneEnded(ShowScene scene, bool finished) override { TraceSceneEnd(trace_, scene, finished); }
  void MusicLoaded(const char* file, bool loaded) override {
    TraceMusic(trace_, file, loaded, platform_.LastTracker().c_str());
  }
  bool Finish(RenderReport&) override {
    TraceTotals(trace_);
    std::fflush(trace_.out);
    return true;
  }

 private:
  HeadlessPlatform& platform_;
  RenderTrace trace_;
};

}  // namespace

std::unique_ptr<RenderSink> MakePngSink(const std::vector<PngOption>& pngs) {
  return std::make_unique<PngSink>(pngs);
}

std::unique_ptr<RenderSink> MakeWavSink(const std::string& file) {
  auto sink = std::make_unique<WavSink>(file);
  if (sink->Open()) return sink;
  std::fprintf(stderr, "giftshow-render: cannot write %s\n", file.c_str());
  return nullptr;
}

std::unique_ptr<RenderSink> MakeTraceSink(std::FILE* out, HeadlessPlatform& platform, uint32_t seed, int fps) {
#ifdef _WIN32
  // A trace is the same bytes on every system: its lines end in LF on Windows too.
  _setmode(_fileno(out), _O_BINARY);
#endif
  std::fprintf(out, "seed=%u fps=%d\n", seed, fps);
  return std::make_unique<TraceSink>(out, platform);
}

bool MakeRenderSinks(const RenderOptions& options, uint32_t seed, HeadlessPlatform& platform,
                     std::vector<std::unique_ptr<RenderSink>>& sinks) {
  if (!options.pngs.empty()) sinks.push_back(MakePngSink(options.pngs));
  if (!options.wav.empty()) {
    std::unique_ptr<RenderSink> wav = MakeWavSink(options.wav);
    if (!wav) return false;
    sinks.push_back(std::move(wav));
  }
  if (options.trace) sinks.push_back(MakeTraceSink(stdout, platform, seed, options.fps));
  return true;
}
