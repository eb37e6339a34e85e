// PortableSin and PortableCos: x = n pi/256 + t, then sin and cos of the table point n pi/256 and
// short polynomials for t, summed as pairs of doubles so the result is almost always the correctly
// rounded one.
#include <cmath>

#include "platform/trig/ExactSums.h"
#include "platform/PortableTrig.h"
#include "platform/trig/TrigConstants.h"
#include "platform/trig/TrigReduction.h"

namespace trig {
namespace {

constexpr double kTiny = 0x1p-27;  // below it sin x rounds to x and cos x to 1

// sin t - t and cos t - 1.
double SinTail(double t, double t2) {
  return t * t2 * (kSinTail[0] + t2 * (kSinTail[1] + t2 * kSinTail[2]));
}
double CosTail(double t2) { return t2 * (-0.5 + t2 * (kCosTail[0] + t2 * kCosTail[1])); }

// s cos t + c sin t for t + tl, with s and c as pairs (hi + lo): sin(a + t) for s = sin a and
// c = cos a, cos(a + t) for s = cos a and c = -sin a. Written as
// s + c t + [s (cos t - 1) + c (sin t - t) + tl (c cos t - s sin t)], the first two terms summed
// exactly as a pair, the bracket (under 2^-14 of the result) in plain doubles.
inline double Near(double s, double sLo, double c, double cLo, double cHead, double t, double tl) {
  const double t2 = t * t;
  const Pair ct = TwoProduct(c, cHead, t);
  // |s| >= sin(pi/256) > |c t| unless s is 0 (then the sum is exact anyway).
  const Pair head = FastTwoSum(s, ct.hi);
  const double slope = c - s * t;  // the derivative, enough for tl
  const double rest = ((head.lo + ct.lo) + (sLo + cLo * t)) +
                      ((s * CosTail(t2) + c * SinTail(t, t2)) + tl * slope);
  return head.hi + rest;
}

// sin of |x| = (quarter turns) pi/2 + (table point a) + t: the quarter turns pick sin or cos of
// a + t, and the sign. `shift` 1 gives the cosine instead (a quarter turn further).
inline double SinOfPositive(double ax, unsigned shift) {
  const Reduced r = Reduce(ax);
  const TablePoint& p = kTable[r.step % kQuarterSteps];
  const unsigned quarter = r.step / kQuarterSteps + shift;
  // Odd quarters need cos(a + t): s = cos a, c = -sin a.
  const bool odd = (quarter & 1u) != 0;
  const double y = odd ? Near(p.cosHi, p.cosLo, -p.sinHi, -p.sinLo, -p.sinHead, r.hi, r.lo)
                       : Near(p.sinHi, p.sinLo, p.cosHi, p.cosLo, p.cosHead, r.hi, r.lo);
  return (quarter & 2u) == 0 ? y : -y;
}

}  // namespace
}  // namespace trig

double PortableSin(double x) {
  const double ax = std::fabs(x);
  if (!(ax < INFINITY)) return x - x;  // NaN for infinities and NaN
  if (ax < trig::kTiny) return x;
  const double y = trig::SinOfPositive(ax, 0u);
  return x < 0 ? -y : y;
}

double PortableCos(double x) {
  const double ax = std::fabs(x);
  if (!(ax < INFINITY)) return x - x;
  if (ax < trig::kTiny) return 1.0;
  return trig::SinOfPositive(ax, 1u);
}
