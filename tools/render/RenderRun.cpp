// The headless run: scripted keys and the --frames stop, PNG frames, the WAV file, the video
// encoder fed from the frame and audio callbacks, and the trace.
#include "tools/render/RenderRun.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "tools/render/RenderOutputs.h"
#include "tools/render/RenderTrace.h"
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#if GIFT_VIDEO
#include "tools/render/ExportProgress.h"
#include "tools/render/VideoEncoder.h"
#endif

namespace {

constexpr int kEscape = 1;  // PC scan code

uint32_t ClockTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

#if GIFT_VIDEO
const char* SceneWord(ShowScene scene) {
  switch (scene) {
    case ShowScene::greeting: return "greeting";
    case ShowScene::farewell: return "farewell";
    default: return "between scenes";
  }
}
#endif

}  // namespace

int RunRender(const RenderOptions& options, RenderReport* report) {
  const auto started = std::chrono::steady_clock::now();
#if GIFT_VIDEO
  // The video file is checked and opened before the show starts: a wrong name costs nothing.
  std::unique_ptr<VideoEncoder> video;
  std::unique_ptr<ExportProgress> progress;
  if (!options.video.empty()) {
    VideoSettings settings;
    settings.file = options.video;
    settings.fps = options.fps;
    settings.width = kScreenWidth;
    settings.height = kScreenHeight;
    settings.scale = options.scale;
    settings.quality = options.quality;
    video = std::make_unique<VideoEncoder>();
    std::string error;
    if (!video->Open(settings, error)) {
      std::fprintf(stderr, "giftshow-render: %s\n", error.c_str());
      return 1;
    }
    progress = std::make_unique<ExportProgress>(stderr, options.fps);
  }
#else
  if (!options.video.empty()) {
    std::fprintf(stderr, "giftshow-render: this build has no video export (built without FFmpeg's libraries)\n");
    return 1;
  }
#endif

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
  double gammaSeconds = 0;

  RenderTrace trace;
  trace.out = options.trace ? stdout : nullptr;
#ifdef _WIN32
  // A trace is the same bytes on every system: its lines end in LF on Windows too.
  if (trace.out != nullptr) _setmode(_fileno(stdout), _O_BINARY);
#endif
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
    const bool wanted = first != last;
#if GIFT_VIDEO
    if (!wanted && !video) return;
#else
    if (!wanted) return;
#endif
    // The frame as the viewer sees it: the back buffer through the ramp in force.
    const auto copyStart = std::chrono::steady_clock::now();
    CopyThroughRamp(BackBuffer(), shown.data(), shown.size(), RampInForce());
    gammaSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count();
#if GIFT_VIDEO
    if (video) {
      video->AddFrame(shown.data());
      progress->Frame(frame, SceneWord(CurrentShowScene()));
    }
#endif
    for (auto it = first; it != last; ++it) {
      if (!WritePng(it->second, shown.data(), kScreenWidth, kScreenHeight)) {
        std::fprintf(stderr, "giftshow-render: cannot write %s\n", it->second.c_str());
        failed = true;
      }
    }
    if (wanted) pngs.erase(first, last);
  });

  WavFile wav;
  if (!options.wav.empty() && !OpenWav(wav, options.wav)) {
    std::fprintf(stderr, "giftshow-render: cannot write %s\n", options.wav.c_str());
    return 1;
  }
  platform.OnAudio([&](const int16_t* samples, size_t frames) {
    if (!options.wav.empty()) AppendWav(wav, samples, frames);
#if GIFT_VIDEO
    if (video) video->AddAudio(samples, frames);
#endif
  });

  ShowObserver observer;
  observer.sceneStarting = [&](ShowScene scene) { TraceSceneStart(trace, scene); };
  observer.sceneEnded = [&](ShowScene scene, bool finished) {
    TraceSceneEnd(trace, scene, finished);
#if GIFT_VIDEO
    // A message box may follow; it starts on a clean line.
    if (progress) progress->Clear();
#endif
  };
  observer.musicLoaded = [&](int, const char* file, bool loaded) {
    TraceMusic(trace, file, loaded, platform.LastTracker().c_str());
  };
  {
    ShowRun run(&platform);
    RunShow(&observer);
  }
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
  if (report != nullptr) {
    *report = RenderReport{};
    report->frames = platform.FramesShown();
    report->convert = gammaSeconds;
  }
#if GIFT_VIDEO
  if (video) {
    std::string error;
    if (video->Finish(error)) {
      progress->Summary(options.video, video->Frames(), kScreenWidth * options.scale,
                        kScreenHeight * options.scale, video->Codecs(), video->FileBytes());
    } else {
      progress->Clear();
      std::fprintf(stderr, "giftshow-render: %s; %s not written\n", error.c_str(), options.video.c_str());
      failed = true;
    }
    if (report != nullptr) {
      report->convert += video->Times().convert;
      report->encode = video->Times().encode;
      report->videoBytes = video->FileBytes();
    }
  }
#endif
  if (report != nullptr)
    report->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return failed ? 1 : 0;
}
