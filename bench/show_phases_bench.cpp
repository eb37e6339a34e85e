// Real frames of the default show, phase by phase: the scenes' own drawing plus the copy through the
// gamma ramp that shows each frame, as multiples of M (one memcpy of a 640 x 480 x 4 frame).
// Frames are timed in this thread's CPU time: on a shared machine a frame that waits for a core
// has not been drawing. Run the program again for another sample: the show runs once a process.
// GIFT_BENCH_VECTORS=0..3 holds the drawing loops at that vector level (plain, SSE2, AVX2, AVX-512),
// to see the show as processors without the wider sets draw it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/VectorLevel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// One full-frame copy: the best of a few copies back to back, caches warm. The machine's speed
// drifts over a run (other work, a virtual machine's neighbours), so the show takes a sample of it
// every hundred frames and M is their median: the frames and M are measured under the same
// conditions.
constexpr long kFramesPerCopySample = 100;
class FrameCopy {
 public:
  FrameCopy() : from_(kScreenWidth * kScreenHeight, 0x123456), to_(from_.size()) {}
  void Sample(int copies) {
    double best = 1e30;
    for (int round = 0; round < copies; ++round) {
      const auto start = Clock::now();
      std::memcpy(to_.data(), from_.data(), from_.size() * 4);
      benchmark::DoNotOptimize(to_.data());
      best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    samples_.push_back(best);
  }
  // The sample taken nearest frame f: one every kFramesPerCopySample frames from frame 0.
  double Near(long f) const {
    const size_t at = size_t((f + kFramesPerCopySample / 2) / kFramesPerCopySample);
    return samples_[std::min(samples_.size() - 1, at)];
  }
  double Median() const { return Sorted()[samples_.size() / 2]; }
  double Lowest() const { return Sorted().front(); }
  double Highest() const { return Sorted().back(); }

 private:
  std::vector<double> Sorted() const {
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    return s;
  }
  std::vector<uint32_t> from_, to_;
  std::vector<double> samples_;
};

constexpr int kCopiesPerSample = 8;

// Which part of the show a frame belongs to, read from the scenes' records after the frame.
std::string PhaseOf() {
  if (CurrentShowScene() == ShowScene::farewell) return "farewell";
  const GreetingState& g = Greeting().state;
  if (g.swingOn) return "rose";
  if (g.pulseOn) return "pulse";
  if (g.swingAwayOn) return g.scrollerOn ? "swing+scroller" : "swing";
  if (!g.wipeOn) return "other";
  return g.wipeMode == 1 ? "slide-away" : g.wipeMode == 0 ? "drop-in" : "at-rest";
}

// Times each frame from the end of the previous one to the moment it is shown, then shows it through
// the ramp the way the desktop realisation does; the lockstep music is left out, as on a desktop it
// plays on its own thread.
class TimedPlatform : public HeadlessPlatform {
 public:
  TimedPlatform() : shown_(kScreenWidth * kScreenHeight) {
    OnFrame([this](long frame) {
      samples_[PhaseOf()].push_back(lastFrame_);
      frames_[PhaseOf()].push_back(frame);
      if (frame % kFramesPerCopySample == 0) copy_.Sample(kCopiesPerSample);
      frameEnd_ = ThreadNanoseconds();
    });
  }
  void ShowFrame(const FrameRows& frame, const GammaRamp& ramp) override {
    CopyRowsThroughRamp(frame, shown_.data(), kScreenWidth, ramp);
    lastFrame_ = ThreadNanoseconds() - frameEnd_;
    HeadlessPlatform::ShowFrame(frame, ramp);
  }
  void StartTiming() { frameEnd_ = ThreadNanoseconds(); }
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, std::vector<long>> frames_;
  FrameCopy copy_;

 private:
  std::vector<uint32_t> shown_;
  double frameEnd_ = 0;  // thread CPU time, ns
  double lastFrame_ = 0;
};

void BM_ShowPhases(benchmark::State& state) {
  if (chdir(GIFT_SHOW_DIR) != 0) {
    state.SkipWithError("the default show folder is missing; build the project first");
    return;
  }
  if (const char* held = std::getenv("GIFT_BENCH_VECTORS")) {
    HoldVectorLevel(VectorLevel(std::clamp(std::atoi(held), 0, 3)));
  }
  state.counters["vector level"] = double(DrawingVectorLevel());
  for (auto _ : state) {
    TimedPlatform platform;
    platform.SetTickCount(1);
    ShowRun run(&platform);
    platform.StartTiming();
    RunShow();
    const double m = platform.copy_.Median();
    state.counters["M ns"] = m;
    double all = 0;
    for (auto& [phase, times] : platform.samples_) {
      for (double t : times) all += t;
    }
    for (auto& [phase, times] : platform.samples_) {
      // Each frame against the copies timed nearest it as well: the machine's speed drifts
      // within a run, and a phase's frames all fall in a few seconds of it.
      std::vector<double> near;
      const std::vector<long>& frames = platform.frames_[phase];
      for (size_t i = 0; i < times.size(); ++i) {
        near.push_back(times[i] / platform.copy_.Near(frames[i]));
      }
      std::sort(near.begin(), near.end());
      state.counters[phase + " median near"] = near[near.size() / 2];
      state.counters[phase + " p99 near"] = near[near.size() * 99 / 100];
      std::sort(times.begin(), times.end());
      double sum = 0;
      for (double t : times) sum += t;
      state.counters[phase + " median"] = times[times.size() / 2] / m;
      state.counters[phase + " p99"] = times[times.size() * 99 / 100] / m;
      state.counters[phase + " frames"] = double(times.size());
      state.counters[phase + " share %"] = 100 * sum / all;
    }
    // The same figures as a table, easier to read than the counters' one long line.
    // "near": against the copies timed nearest each frame.
    std::printf("%-16s %8s %8s %8s %8s %12s %9s\n", "phase", "median", "p99", "frames", "share",
                "median near", "p99 near");
    for (const auto& [phase, times] : platform.samples_) {
      std::printf("%-16s %7.2fM %7.2fM %8zu %7.1f%% %11.2fM %8.2fM\n", phase.c_str(),
                  state.counters[phase + " median"].value, state.counters[phase + " p99"].value,
                  times.size(), state.counters[phase + " share %"].value,
                  state.counters[phase + " median near"].value,
                  state.counters[phase + " p99 near"].value);
    }
    std::printf("M = %.0f ns (copies sampled through the run: %.0f to %.0f ns); all frames %.2f s of CPU; "
                "vector level %d\n", m, platform.copy_.Lowest(), platform.copy_.Highest(), all / 1e9,
                int(DrawingVectorLevel()));
  }
}
// One iteration only: the scenes' records start from program start once a process.
BENCHMARK(BM_ShowPhases)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
