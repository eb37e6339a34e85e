// The whole default show exported as a video at 60 frames per second with the default settings,
// as `giftshow-render --video show.mp4` does it, beside the same run without the video. Counters:
// show seconds, speed as a multiple of real time (wall clock, and from the process's CPU time
// spread over two cores), the wall seconds of rendering, colour conversion and encoding (the
// encoder's own threads run beside the show, so their work shows as waiting in "encode"), and the
// file's size. Both runs play in this process, one after the other, each in a run of its own.
// Also the same export made to fit an e-mail (`--for email`, two passes), the flash check's
// seconds, the passes, and the machine's load average before and after: the figures mean most
// on an otherwise idle machine.
#include <benchmark/benchmark.h>

#if GIFT_VIDEO
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/render/RenderRun.h"
#include "tools/render/SizePlan.h"

namespace {

// CPU time of the whole process, every thread counted, the encoder's ended ones too.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Outcome {
  RenderReport report;
  double cpu = 0;  // seconds of CPU time the run took, all its threads
  int exitCode = -1;
};

double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Runs the show as giftshow-render does and answers what it reported. target: "" for the default
// quality, else a --for name.
Outcome Run(bool video, const std::string& target, const std::string& file) {
  Outcome outcome;
  std::filesystem::current_path(GIFT_SHOW_DIR);
  RenderOptions options;
  options.seedGiven = true;
  options.seed = 5;
  options.fps = 60;
  if (video) options.video = file;
  if (!target.empty()) {
    options.target = target;
    options.maxSize = FindSizeTarget(target)->bytes;
  }
  const double cpuBefore = CpuSeconds();
  outcome.exitCode = RunRender(options, &outcome.report);
  outcome.cpu = CpuSeconds() - cpuBefore;
  return outcome;
}

void BM_WholeShow(benchmark::State& state, bool video, const char* target) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("giftshow-export-" + std::to_string(getpid()) + ".mp4")).string();
  Outcome outcome;
  const double loadBefore = LoadAverage();
  for (auto _ : state) {
    outcome = Run(video, target, file);
    if (outcome.exitCode != 0) state.SkipWithError("the run failed");
  }
  const RenderReport& report = outcome.report;
  const double show = static_cast<double>(report.frames) / 60;
  state.counters["show_s"] = show;
  state.counters["speed_x"] = report.seconds > 0 ? show / report.seconds : 0;
  state.counters["speed_x_2cores_cpu"] = outcome.cpu > 0 ? show / (outcome.cpu / 2) : 0;
  state.counters["cpu_s"] = outcome.cpu;
  state.counters["render_s"] = report.seconds - report.convert - report.encode - report.flash;
  state.counters["convert_s"] = report.convert;
  state.counters["encode_s"] = report.encode;
  state.counters["flash_s"] = report.flash;
  state.counters["passes"] = report.passes;
  state.counters["MB"] = static_cast<double>(report.videoBytes) / 1e6;
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = LoadAverage();
  std::filesystem::remove(file);
}

BENCHMARK_CAPTURE(BM_WholeShow, mp4_60fps, true, "")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeShow, mp4_email, true, "email")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeShow, no_video_60fps, false, "")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
#endif

BENCHMARK_MAIN();
