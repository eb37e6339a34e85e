// trig_bits: PortableSin and PortableCos over a fixed million arguments, as one digest line per
// block of 10,000, for comparing the bits that different systems give (compare_targets.sh builds
// it for Linux, Windows and the web). `trig_bits BLOCK` lists that block's arguments and results.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/PortableTrig.h"

namespace {

constexpr int kBlocks = 100;
constexpr int kBlockSize = 10000;

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double FromBits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// 64 random bits (xorshift64*), the same on every system.
uint64_t NextRandom(uint64_t& state) {
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 2685821657736338717ull;
}

// Argument i: blocks 0-39 float angles up to 2^22 (the scenes' range), 40-59 random doubles below
// 2^22, 60-69 doubles next to multiples of pi/256, 70-89 random finite doubles of any size with
// both signs, 90-99 random doubles below 1.
double Argument(int i, uint64_t& state) {
  const int block = i / kBlockSize;
  const uint64_t r = NextRandom(state);
  if (block < 40) {
    const uint32_t floatBits = static_cast<uint32_t>(i) * 3121u;  // below 0x4A800000 (2^22)
    float f;
    std::memcpy(&f, &floatBits, sizeof f);
    return f;
  }
  const double unit = static_cast<double>(r >> 11) * 0x1p-53;  // [0, 1)
  if (block < 60) return (unit * 2 - 1) * 0x1p22;
  if (block < 70) return static_cast<double>(r % (1u << 28)) * 0x1.921fb54442d18p-7;
  if (block < 90) {
    const double x = FromBits(r);
    return x - x == 0 ? x : unit;  // finite only
  }
  return unit;
}

}  // namespace

int main(int argc, char** argv) {
  const int listed = argc > 1 ? std::atoi(argv[1]) : -1;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int block = 0; block < kBlocks; ++block) {
    uint64_t digest = 1469598103934665603ull;
    for (int k = 0; k < kBlockSize; ++k) {
      const double x = Argument(block * kBlockSize + k, state);
      const double s = PortableSin(x);
      const double c = PortableCos(x);
      for (uint64_t v : {Bits(s), Bits(c)}) {
        digest = (digest ^ v) * 1099511628211ull;
        digest ^= digest >> 32;  // so high bits reach the low ones too
      }
      if (block == listed) {
        std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", Bits(x), Bits(s), Bits(c));
      }
    }
    if (listed < 0) std::printf("block %d %016" PRIx64 "\n", block, digest);
  }
  return 0;
}
