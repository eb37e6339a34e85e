// Sine and cosine benchmark: the cost of one PortableSin or PortableCos call against the C
// runtime's std::sin and std::cos on the same arguments, which serve as the reference cost.
// Arguments: angles like the scenes' (floats a frame step apart), angles of a day-long run, and
// huge arguments that take the long reduction. (The library code these functions replaced took
// about 6.7, 7.7 and 128 ns a sine on the three where they were written, against 10.2, 10.2 and 54
// for these and 12.1, 12.2 and 59 for glibc's.)
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/PortableTrig.h"

namespace {

// Float angles from `start`, `step` apart, as the scenes accumulate them.
std::vector<double> FloatAngles(float start, float step) {
  std::vector<double> angles;
  float a = start;
  for (int k = 0; k < 4096; ++k, a += step) angles.push_back(a);
  return angles;
}

const std::vector<double>& Arguments(int set) {
  static const std::vector<double> scene = FloatAngles(0.0f, 0.02f);          // the first 80 s
  static const std::vector<double> day = FloatAngles(300000.0f, 0.03125f);    // a day into a run
  static const std::vector<double> huge = [] {
    std::vector<double> v;
    for (double x = 1e10; v.size() < 4096; x *= 1.17) v.push_back(x);
    return v;
  }();
  return set == 0 ? scene : set == 1 ? day : huge;
}

template <double (*F)(double)>
void BM_Call(benchmark::State& state) {
  const std::vector<double>& args = Arguments(static_cast<int>(state.range(0)));
  double sum = 0;
  for (auto _ : state) {
    for (double x : args) sum += F(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}

double StdSin(double x) { return std::sin(x); }
double StdCos(double x) { return std::cos(x); }

// Argument 0: scene angles, 1: a day into a run, 2: huge.
BENCHMARK(BM_Call<PortableSin>)->Name("PortableSin")->DenseRange(0, 2);
BENCHMARK(BM_Call<StdSin>)->Name("StdSin")->DenseRange(0, 2);
BENCHMARK(BM_Call<PortableCos>)->Name("PortableCos")->DenseRange(0, 2);
BENCHMARK(BM_Call<StdCos>)->Name("StdCos")->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
