// giftshow-render: plays the show from the current folder headless, with lockstep clock and music;
// writes chosen frames as PNG, the music as WAV and, on request, a trace of the show's events.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "show/ShowSequence.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderOutputs.h"
#include "tools/render/RenderTrace.h"

namespace {

constexpr int kEscape = 1;  // PC scan code

uint32_t ClockTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(RenderUsage(), stdout);
      return 0;
    }
  }
  RenderOptions options;
  std::string error;
  if (!ParseRenderOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "giftshow-render: %s\n%s", error.c_str(), RenderUsage());
    return 2;
  }

  HeadlessPlatform platform(options.fps);
  const uint32_t seed = options.seedGiven ? options.seed : ClockTicks();
  platform.SetTickCount(seed);
  // Backstop for --frames; the exact stop is scripted per frame below.
  if (options.frames > 0) platform.SetFrameLimit(options.frames);
  if (options.frames == 1) platform.ScriptKey(1, kEscape, true);  // the greeting starts first
  for (const ScriptedKeyOption& key : options.keys) platform.ScriptKey(key.frame, key.code, key.down);

  bool failed = false;
  std::multimap<long, std::string> pngs;  // frame -> files to write
  for (const PngOption& png : options.pngs) pngs.emplace(png.frame, png.file);
  std::vector<uint32_t> shown(static_cast<size_t>(kScreenWidth) * kScreenHeight);

  RenderTrace trace;
  trace.out = options.trace ? stdout : nullptr;
  trace.platform = &platform;
  if (trace.out != nullptr) std::fprintf(trace.out, "seed=%u fps=%d\n", seed, options.fps);

  platform.OnFrame([&](long frame) {
    TraceFrame(trace, frame);
    // --frames N: Escape held where the running loop reads it for the pass that makes frame N.
    // The greeting loop reads the keys before it presents, the farewell loop after.
    if (options.frames > 0 && frame + 1 == options.frames && CurrentShowScene() == ShowScene::greeting)
      platform.ScriptKey(frame + 1, kEscape, true);
    if (options.frames > 0 && frame == options.frames) platform.ScriptKey(frame + 1, kEscape, true);
    auto [first, last] = pngs.equal_range(frame);
    if (first == last) return;
    // The frame as the viewer sees it: the back buffer through the ramp in force.
    CopyThroughRamp(BackBuffer(), shown.data(), shown.size(), RampInForce());
    for (auto it = first; it != last; ++it) {
      if (!WritePng(it->second, shown.data(), kScreenWidth, kScreenHeight)) {
        std::fprintf(stderr, "giftshow-render: cannot write %s\n", it->second.c_str());
        failed = true;
      }
    }
    pngs.erase(first, last);
  });

  WavFile wav;
  if (!options.wav.empty()) {
    if (!OpenWav(wav, options.wav)) {
      std::fprintf(stderr, "giftshow-render: cannot write %s\n", options.wav.c_str());
      return 1;
    }
    platform.OnAudio([&](const int16_t* samples, size_t frames) { AppendWav(wav, samples, frames); });
  }

  ShowObserver observer;
  observer.sceneStarting = [&](ShowScene scene) { TraceSceneStart(trace, scene); };
  observer.sceneEnded = [&](ShowScene scene, bool finished) { TraceSceneEnd(trace, scene, finished); };
  observer.musicLoaded = [&](int, const char* file, bool loaded) {
    TraceMusic(trace, file, loaded, platform.LastTracker().c_str());
  };
  SetShowObserver(&observer);
  UsePlatform(&platform);
  RunShow();
  SetShowObserver(nullptr);
  TraceTotals(trace);
  std::fflush(stdout);

  if (!options.wav.empty() && !FinishWav(wav)) {
    std::fprintf(stderr, "giftshow-render: cannot write %s\n", options.wav.c_str());
    failed = true;
  }
  for (const auto& [frame, file] : pngs) {
    std::fprintf(stderr, "giftshow-render: frame %ld was never shown, %s not written\n", frame,
                 file.c_str());
    failed = true;
  }
  return failed ? 1 : 0;
}
