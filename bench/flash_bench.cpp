// The flash check's cost per 640 x 480 frame, the work it adds to every video export and to the
// folder check: a fade (every pixel changes every frame), moving text over a still background (a
// tenth of the screen changes), a still picture (nothing changes), and a full-screen flash (the
// area rule is judged every frame).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tools/safety/FlashAnalyser.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFps = 60;

// Frame f of a made sequence, written into pixels.
enum class Kind { fade, movingText, still, flashing };

void Paint(Kind kind, long f, std::vector<uint32_t>& pixels) {
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = pixels.data() + static_cast<size_t>(y) * kWidth;
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t background = ((x / 40 + y / 40) % 2) ? 0x6688CC : 0x88AADD;
      uint32_t p = background;
      switch (kind) {
        case Kind::fade: {
          const uint32_t level = static_cast<uint32_t>((f * 3 + x) & 0xFF);
          p = level * 0x010101u;
          break;
        }
        case Kind::movingText:
          // A band of 48 rows with letter-like strokes moving 3 pixels a frame.
          if (y >= 200 && y < 248 && ((x + 3 * f) % 16) < 5) p = 0xFFCC44;
          break;
        case Kind::still:
          break;
        case Kind::flashing:
          p = (f / 6) % 2 ? 0xFFFFFF : 0x000000;
          break;
      }
      row[x] = p;
    }
  }
}

void BM_FlashCheck(benchmark::State& state, Kind kind) {
  // A second of frames made beforehand, played over and over.
  std::vector<std::vector<uint32_t>> frames(kFps, std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight));
  for (long f = 0; f < kFps; ++f) Paint(kind, f, frames[static_cast<size_t>(f)]);
  FlashAnalyser analyser(kWidth, kHeight, kFps);
  long f = 0;
  for (auto _ : state) {
    analyser.AddFrame(frames[static_cast<size_t>(f % kFps)].data(), "bench");
    ++f;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_FlashCheck, fade, Kind::fade)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FlashCheck, moving_text, Kind::movingText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FlashCheck, still, Kind::still)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FlashCheck, flashing, Kind::flashing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
