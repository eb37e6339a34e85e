// PortableSin and PortableCos against MPFR's correctly rounded values: within an ulp everywhere,
// and the correctly rounded value itself for all but a handful of arguments in a million. Each set
// prints its worst case.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/PortableTrig.h"

namespace {

// sin or cos of x correctly rounded to double (MPFR rounds correctly at any precision).
double Exact(double x, bool sine) {
  struct Numbers {
    mpfr_t in, out;
    Numbers() { mpfr_inits2(53, in, out, static_cast<mpfr_ptr>(nullptr)); }
    ~Numbers() { mpfr_clears(in, out, static_cast<mpfr_ptr>(nullptr)); }
  };
  static Numbers n;
  mpfr_set_d(n.in, x, MPFR_RNDN);
  if (sine) {
    mpfr_sin(n.out, n.in, MPFR_RNDN);
  } else {
    mpfr_cos(n.out, n.in, MPFR_RNDN);
  }
  return mpfr_get_d(n.out, MPFR_RNDN);
}

// Units in the last place between two doubles, across zero too.
uint64_t UlpsApart(double a, double b) {
  auto ordered = [](double v) {
    const auto bits = std::bit_cast<int64_t>(v);
    return bits < 0 ? INT64_MIN - bits : bits;
  };
  const int64_t ia = ordered(a);
  const int64_t ib = ordered(b);
  return ia > ib ? static_cast<uint64_t>(ia - ib) : static_cast<uint64_t>(ib - ia);
}

// Checks both functions on every argument, prints the tally and the worst case, and expects at
// most 1 ulp everywhere and no more than one result in 10^4 off the correctly rounded one.
void ExpectAccurate(const char* set, const std::vector<double>& arguments) {
  uint64_t results = 0;
  uint64_t offByOne = 0;
  uint64_t worst = 0;
  double worstX = 0;
  const char* worstName = "sin";
  for (double x : arguments) {
    for (bool sine : {true, false}) {
      const double got = sine ? PortableSin(x) : PortableCos(x);
      const uint64_t ulps = UlpsApart(got, Exact(x, sine));
      ++results;
      if (ulps != 0) ++offByOne;
      if (ulps > worst) {
        worst = ulps;
        worstX = x;
        worstName = sine ? "sin" : "cos";
      }
    }
  }
  std::printf("%s: %" PRIu64 " results, %" PRIu64 " not correctly rounded", set, results, offByOne);
  if (worst != 0) std::printf("; worst %" PRIu64 " ulp, %s %a", worst, worstName, worstX);
  std::printf("\n");
  EXPECT_LE(worst, 1u) << set << ": " << worstName << " " << std::hexfloat << worstX;
  EXPECT_LE(offByOne * 10000, results) << set;
}

// Every 2039th float from 0 to 2^22: the angles the scenes can ever produce (their float angles
// stop growing there), and more densely the first 64 radians, where the default show stays.
TEST(TrigAccuracy, SceneAngles) {
  std::vector<double> angles;
  for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(0x1p22f); bits += 2039) {
    angles.push_back(std::bit_cast<float>(bits));
  }
  for (float a = 0.0f; a < 64.0f; a += 0.0003f) angles.push_back(a);
  ExpectAccurate("scene angles", angles);
}

// Random doubles: below 2^22, below 1, and any finite double from random bits (both signs).
TEST(TrigAccuracy, RandomDoubles) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> scene(-0x1p22, 0x1p22);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> small, below1, any;
  for (int k = 0; k < 200000; ++k) {
    small.push_back(scene(random));
    below1.push_back(unit(random));
    double x;
    do x = std::bit_cast<double>(random()); while (!std::isfinite(x));
    any.push_back(x);
  }
  ExpectAccurate("random below 2^22", small);
  ExpectAccurate("random below 1", below1);
  ExpectAccurate("random bits", any);
}

// The arguments that strain the reduction: doubles next to multiples of pi/256 (whose remainder
// cancels nearly to nothing), the double nearest a multiple of pi/2 of all, and both sides of the
// thresholds where the code changes path.
TEST(TrigAccuracy, HardArguments) {
  std::vector<double> hard;
  mpfr_t multiple;
  mpfr_init2(multiple, 200);
  std::mt19937_64 random(256);
  for (int k = 0; k < 20000; ++k) {
    // k pi/256 for k up to 2^30 (past the short reduction's 2^21 radians), and its neighbours.
    const unsigned long n = random() % (1ul << 30);
    mpfr_const_pi(multiple, MPFR_RNDN);
    mpfr_mul_ui(multiple, multiple, n, MPFR_RNDN);
    mpfr_div_2ui(multiple, multiple, 8, MPFR_RNDN);
    const double x = mpfr_get_d(multiple, MPFR_RNDN);
    hard.insert(hard.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)});
  }
  mpfr_clear(multiple);
  // The doubles below 2^21 nearest to a multiple of pi/256 that a continued-fraction search found:
  // 2^-67 to 2^-62 away, and their neighbours. And the double nearest to a multiple of pi/2 of
  // all, 6381956970095103 * 2^797, 2^-61 away.
  for (int scale = 0; scale <= 4; ++scale) {
    for (double near : {0x1.6c6cbc45dc8dep-2, 0x1.b951f1572eba5p+16}) {
      const double x = std::ldexp(near, scale);
      hard.insert(hard.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)});
    }
  }
  hard.push_back(0x1.6ac5b262ca1ffp+849);
  for (double edge : {0x1p-27, 0x1p21, 0x1.921fb54442d18p-9 /* pi/512 */, 0x1p-10}) {
    double below = edge, above = edge;
    for (int k = 0; k < 50; ++k) {
      hard.insert(hard.end(), {below, above});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, INFINITY);
    }
  }
  hard.insert(hard.end(), {DBL_MAX, DBL_MIN, 0x1p-1074, 0x1p1023});
  ExpectAccurate("hard arguments", hard);
}

}  // namespace
