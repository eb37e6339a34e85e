// The headless run: scripted keys and the --frames stop, and every frame and sound handed to the
// sinks of the outputs asked for. A video export first follows the show's course without drawing
// to learn its length, for the progress line and the size plan.
#include "tools/render/RenderRun.h"

#include <chrono>
#include <memory>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "tools/render/RenderSinks.h"
#include "tools/render/VideoSink.h"

namespace {

uint32_t ClockTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// One run of the show into the sinks. drawn false: the show's course only, nothing drawn and the
// message boxes kept off the terminal. Answers the seconds spent turning frames through the ramp.
// quiet: the message boxes are kept off the terminal (a later pass of a video shows them again).
double PlayOnce(const RenderOptions& options, uint32_t seed, HeadlessPlatform& platform,
                std::vector<std::unique_ptr<RenderSink>>& sinks, bool drawn, bool quiet) {
  platform.SetTickCount(seed);
  // Backstop for --frames; the exact stop is scripted per frame below.
  if (options.frames > 0) platform.SetFrameLimit(options.frames);
  if (options.frames == 1) platform.ScriptKey(1, kKeyEscape, true);  // the greeting starts first
  for (const ScriptedKeyOption& key : options.keys) platform.ScriptKey(key.frame, key.code, key.down);
  if (!drawn) platform.SetActive(false);
  if (quiet) platform.SetMessagesWritten(false);

  std::vector<uint32_t> shown(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  double gammaSeconds = 0;
  platform.OnAudio([&](const int16_t* samples, size_t frames) {
    for (auto& sink : sinks) sink->Sound(samples, frames);
  });
  platform.OnFrameShown([&](long frame, const FrameRows& rows, const GammaRamp& ramp) {
    bool wanted = false;
    for (const auto& sink : sinks) wanted = wanted || sink->WantsFrame(frame);
    if (!wanted) return;
    // The frame as the viewer sees it: the back buffer through the ramp it was shown with.
    const auto copyStart = std::chrono::steady_clock::now();
    CopyRowsThroughRamp(rows, shown.data(), kScreenWidth, ramp);
    gammaSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count();
    for (auto& sink : sinks)
      if (sink->WantsFrame(frame)) sink->Frame(frame, shown.data());
  });
  platform.OnFrame([&](long frame) {
    for (auto& sink : sinks) sink->FrameDone(frame);
    // --frames N: Escape held where the running loop reads it for the pass that makes frame N.
    // The greeting loop reads the keys before it presents, the farewell loop after.
    if (options.frames > 0 && frame + 1 == options.frames && CurrentShowScene() == ShowScene::greeting)
      platform.ScriptKey(frame + 1, kKeyEscape, true);
    if (options.frames > 0 && frame == options.frames) platform.ScriptKey(frame + 1, kKeyEscape, true);
  });

  ShowObserver observer;
  observer.sceneStarting = [&](ShowScene scene) {
    for (auto& sink : sinks) sink->SceneStarting(scene);
  };
  observer.sceneEnded = [&](ShowScene scene, bool finished) {
    for (auto& sink : sinks) sink->SceneEnded(scene, finished);
  };
  observer.musicLoaded = [&](int, const char* file, bool loaded) {
    for (auto& sink : sinks) sink->MusicLoaded(file, loaded);
  };
  ShowRun run(&platform);
  if (!drawn) SetPixelsSkipped(true);
  RunShow(&observer);
  return gammaSeconds;
}

}  // namespace

long CountShowFrames(const RenderOptions& options, uint32_t seed) {
  HeadlessPlatform platform(options.fps);
  std::vector<std::unique_ptr<RenderSink>> none;
  PlayOnce(options, seed, platform, none, false, true);
  return platform.FramesShown();
}

int RunRender(const RenderOptions& options, RenderReport* report) {
  const auto started = std::chrono::steady_clock::now();
  const uint32_t seed = options.seedGiven ? options.seed : ClockTicks();
  const bool video = !options.video.empty();
  VideoPlan plan;
  if (video && !PlanVideo(options, seed, plan)) return 1;

  RenderReport done;
  bool failed = false;
  // One pass, or under a size limit as many as the video needs to fit; the other outputs come
  // from the first.
  for (int pass = 1; pass <= plan.passes && !failed; ++pass) {
    HeadlessPlatform platform(options.fps);
    std::vector<std::unique_ptr<RenderSink>> sinks;
    // The video file is checked and opened before the show starts: a wrong name costs nothing.
    if (video) {
      std::unique_ptr<RenderSink> sink = MakeVideoSink(options, plan, pass);
      failed = sink == nullptr;
      if (sink) sinks.push_back(std::move(sink));
    }
    if (!failed && pass == 1) failed = !MakeRenderSinks(options, seed, platform, sinks);
    if (failed) break;
    done.convert += PlayOnce(options, seed, platform, sinks, true, pass > 1);
    done.frames = platform.FramesShown();
    done.passes = pass;
    for (auto& sink : sinks) failed = !sink->Finish(done) || failed;
  }
  if (video) EndVideo(plan);
  done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (report != nullptr) *report = done;
  return failed ? 1 : 0;
}
