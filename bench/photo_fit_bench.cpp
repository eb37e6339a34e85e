// Photo fitting: a camera-size picture (4000 x 3000) fitted to a 640 x 480 background, cropped
// (cover) and whole on its blurred fill (contain), and the orientation turn of such a picture.
#include <benchmark/benchmark.h>

#include "tools/content/kit/PhotoFitting.h"

namespace {

const Artwork& CameraPicture() {
  static const Artwork picture = [] {
    Artwork a = MakeArtwork(4000, 3000, {});
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        a.pixels[static_cast<size_t>(y) * a.width + x] =
            static_cast<uint32_t>((x * 255 / a.width) << 16 | (y * 255 / a.height) << 8 | ((x ^ y) & 0xFF));
    return a;
  }();
  return picture;
}

void BM_FitCover(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FitPhoto(CameraPicture(), 640, 480, PhotoFit::cover));
}
BENCHMARK(BM_FitCover)->Unit(benchmark::kMillisecond);

void BM_FitContain(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FitPhoto(CameraPicture(), 640, 480, PhotoFit::contain));
}
BENCHMARK(BM_FitContain)->Unit(benchmark::kMillisecond);

void BM_UprightQuarterTurn(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Upright(CameraPicture(), 6));
}
BENCHMARK(BM_UprightQuarterTurn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
