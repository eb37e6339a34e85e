// The scenes' sine and cosine: close to the exact values on every reduction path, the same bits on
// every system, and close to glibc's. (tests/accuracy holds the thorough check against MPFR, where
// MPFR is installed.)
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/PortableTrig.h"

namespace {

struct Exact {
  double x, sin, cos;
};

// Correctly rounded values worked out with 300-bit arithmetic.
constexpr Exact kExact[] = {
    {0x0.0p+0, 0x0.0p+0, 0x1.0000000000000p+0},
    {0x1.0000000000000p-30, 0x1.0000000000000p-30, 0x1.0000000000000p+0},
    {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},    // pi/4
    {0x1.921fb54442d18p+0, 0x1.0000000000000p+0, 0x1.1a62633145c07p-54},   // pi/2
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.0000000000000p+0},  // pi
    {0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, -0x1.a79394c9e8a0ap-53}, // 3pi/2
    {0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.0000000000000p+0},  // 2pi
    {0x1.f6a7a2955385ep+2, 0x1.0000000000000p+0, 0x1.60fafbfd97309p-52},   // 5pi/2
    {0x1.9000000000000p+6, -0x1.03425b78c4db8p-1, 0x1.b981dbf665fdfp-1},   // 100
    {0x1.fffffe0000000p+12, -0x1.e9a2407a31ee7p-1, 0x1.2b59d6d599849p-2},  // largest float < 8192
    {0x1.4000000000000p+20, -0x1.a2830c248efa1p-2, -0x1.d349251dc4a30p-1}, // past the medium range
    {0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},  // 1e22
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    {-0x1.5000000000000p+3, 0x1.c2677b8f04315p-1, -0x1.e6f3270721e39p-2},  // -10.5
    {0x1.c000000000000p+2, 0x1.50608c26d0a08p-1, 0x1.81ff79ed92017p-1},    // 7
    {0x1.a827999fcef32p+8, -0x1.44f8645f838a4p-5, -0x1.ff98d42f28836p-1},
};

// Units in the last place between two doubles of the same sign.
int64_t UlpsApart(double a, double b) {
  if (a == b) return 0;
  if (std::signbit(a) != std::signbit(b)) return std::numeric_limits<int64_t>::max();
  const auto ia = std::bit_cast<int64_t>(a);
  const auto ib = std::bit_cast<int64_t>(b);
  return ia > ib ? ia - ib : ib - ia;
}

// Every reduction path (short, near pi/2 multiples, long, huge) lands within an ulp of the exact
// value, with the symmetries kept.
TEST(PortableTrig, WithinAnUlpOfTheExactValue) {
  for (const Exact& e : kExact) {
    EXPECT_LE(UlpsApart(PortableSin(e.x), e.sin), 1) << std::hexfloat << "sin " << e.x;
    EXPECT_LE(UlpsApart(PortableCos(e.x), e.cos), 1) << std::hexfloat << "cos " << e.x;
    EXPECT_EQ(PortableSin(-e.x), -PortableSin(e.x)) << std::hexfloat << e.x;
    EXPECT_EQ(PortableCos(-e.x), PortableCos(e.x)) << std::hexfloat << e.x;
  }
  EXPECT_EQ(PortableSin(0x1p-30), 0x1p-30);
  EXPECT_EQ(PortableCos(0x1p-30), 1.0);
}

// The point of these functions: the same bits on every system. A digest of the results over a
// spread of float angles like the scenes' (up to 2^22, where their angles stop growing), doubles
// that land next to a multiple of pi/256 (the short reduction hands them to the long one) and huge
// ones, worked out once on Linux, must come out the same wherever the tests run (Windows builds
// run them under Wine).
TEST(PortableTrig, SameBitsOnEverySystem) {
  uint64_t digest = 1469598103934665603ull;
  auto mix = [&digest](double x) {
    for (double v : {PortableSin(x), PortableCos(x)}) {
      digest = (digest ^ std::bit_cast<uint64_t>(v)) * 1099511628211ull;
    }
  };
  for (uint32_t bits = 0; bits < 0x4A800000u; bits += 9973) mix(std::bit_cast<float>(bits));
  for (double k = 1; k < 1e8; k = k * 1.7 + 1) mix(k * 0x1.921fb54442d18p-7);  // k pi/256
  for (double x = 1e6; x < 1e300; x *= 1.37) mix(x);
  EXPECT_EQ(digest, 0x29112b15240005eeull) << std::hex << digest;
}

TEST(PortableTrig, SignedZeroAndNonFinite) {
  EXPECT_TRUE(std::signbit(PortableSin(-0.0)));
  EXPECT_EQ(PortableCos(-0.0), 1.0);
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(PortableSin(x))) << x;
    EXPECT_TRUE(std::isnan(PortableCos(x))) << x;
  }
}

#if defined(__GLIBC__)
// Against glibc's own sine and cosine: within an ulp for doubles of every size.
TEST(PortableTrig, WithinAnUlpOfGlibcForAnyDouble) {
  int64_t worst = 0;
  for (double x = 1e-300; x < 1e300; x *= 1.00731) {
    worst = std::max({worst, UlpsApart(PortableSin(x), std::sin(x)),
                      UlpsApart(PortableCos(x), std::cos(x))});
  }
  for (uint32_t bits = 0; bits < 0x46000000u; bits += 997) {
    const double x = std::bit_cast<float>(bits);
    worst = std::max({worst, UlpsApart(PortableSin(x), std::sin(x)),
                      UlpsApart(PortableCos(x), std::cos(x))});
  }
  EXPECT_LE(worst, 1);
}
#endif

}  // namespace
