// Sums and products of two doubles kept exactly as an unevaluated pair hi + lo, in plain double
// arithmetic: the sine and cosine build on these. They hold only when every operation is rounded
// to double on its own, so the build turns contraction into fused multiply-adds off.
#pragma once

namespace trig {

// hi + lo, with hi the rounded value and lo what the rounding left out.
struct Pair {
  double hi;
  double lo;
};

// a + b exactly, whatever their sizes (Knuth).
inline Pair TwoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  const double aPart = s - bPart;
  return {s, (a - aPart) + (b - bPart)};
}

// a + b exactly when |a| >= |b| or a is 0 (Dekker): three operations instead of six.
inline Pair FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a as two halves of at most 26 significant bits each, so products of halves are exact
// (Veltkamp). |a| must stay below 2^995.
inline Pair Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), without a fused multiply-add.
inline Pair TwoProduct(double a, double b) {
  const double p = a * b;
  const Pair x = Split(a);
  const Pair y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// a * b exactly, with a's upper half (a rounded to 26 bits) worked out beforehand.
inline Pair TwoProduct(double a, double aHead, double b) {
  const double p = a * b;
  const double aTail = a - aHead;
  const Pair y = Split(b);
  return {p, ((aHead * y.hi - p) + aHead * y.lo + aTail * y.hi) + aTail * y.lo};
}

}  // namespace trig
