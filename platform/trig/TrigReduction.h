// Argument reduction for the sine and cosine: x = n pi/256 + t with |t| <= pi/512 (and a hair), t
// kept to about 80 bits as a pair of doubles. Called by PortableSin and PortableCos only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/trig/ExactSums.h"
#include "platform/trig/TrigConstants.h"

namespace trig {

struct Reduced {
  unsigned step;  // n mod 512: table point (step mod 128) pi/256, quarter turns step / 128
  double hi;      // t rounded to double, radians
  double lo;      // what the rounding left out, |lo| <= half an ulp of hi
};

// Up to here the short reduction does (n < 2^28); from here on the long one.
inline constexpr double kShortReductionLimit = 0x1p21;

// 2^-10 <= x < infinity: x times 256/pi in integer arithmetic on the bits of 2/pi that matter
// (Payne and Hanek).
Reduced ReduceLong(double x);

// 2^-27 <= x < infinity. Below kShortReductionLimit, n pi/256 is taken away in pieces (Cody and
// Waite), inline: the path of every angle the scenes produce. The few x within 2^-30 of a multiple
// of pi/256, and all larger x, go to ReduceLong.
inline Reduced Reduce(double x) {
  if (!(x < kShortReductionLimit)) return ReduceLong(x);
  // Adding 1.5 * 2^52 rounds x * 256/pi (below 2^28) to an integer n, found in the low bits.
  constexpr double kRounder = 0x1.8p52;
  const double shifted = x * kStepsPerRadian + kRounder;
  uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  const double n = shifted - kRounder;
  // n < 2^28 and each piece has 25 bits, so every n * piece is exact. So are the first two
  // differences: the first as x and n * piece are within a factor of two, the second as both
  // operands are multiples of min(ulp(x), 2^-57) and the result is below 2^-7. The third is kept
  // as a pair; a t below 2^-30 would lose too many bits to the rounding of the rest (under
  // 2^-109), and takes the long way (n is not 0 then: x itself is at least 2^-27).
  const double a = x - n * kStepPieces[0];
  const double b = a - n * kStepPieces[1];
  const Pair c = FastTwoSum(b, -n * kStepPieces[2]);
  const Pair t = FastTwoSum(c.hi, c.lo - n * kStepPieces[3]);
  if (std::fabs(t.hi) < 0x1p-30) return ReduceLong(x);
  return {static_cast<unsigned>(bits & 511), t.hi, t.lo};
}

}  // namespace trig
