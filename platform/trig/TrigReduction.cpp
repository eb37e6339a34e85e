// The long argument reduction for the sine and cosine: for any double too large for the short one,
// and for the few that land very close to a multiple of pi/256.
#include "platform/trig/TrigReduction.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/trig/ExactSums.h"
#include "platform/trig/TrigConstants.h"

namespace trig {

namespace {

constexpr int kWindowWords = 8;                      // 256 bits of 2/pi
constexpr int kFractionBits = 32 * kWindowWords - 9;  // bits after the point in m * window
constexpr uint32_t kFractionMask = (uint32_t{1} << (kFractionBits % 32)) - 1;  // of the top word

// 32-bit word k of the bits of 2/pi that start `bit` bits into kTwoOverPiBits.
uint32_t TwoOverPiWord(int bit, int k) {
  const int word = bit / 32 + k;
  const int shift = bit % 32;
  if (shift == 0) return kTwoOverPiBits[word];
  return (kTwoOverPiBits[word] << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

}  // namespace

Reduced ReduceLong(double x) {
  // x = m * 2^e with m a 53-bit integer.
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int e = static_cast<int>(bits >> 52) - 1075;
  const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);

  // x * 256/pi = m * sum of b_i 2^(e + 7 - i) over the bits b_i of 2/pi (b_1 first after the
  // point). Bits i <= e - 2 add multiples of 512, which leave n mod 512 as it is: the window starts
  // at i = e - 1, table bit e + 62 (e >= -62 here), and m * window * 2^-247 is then x * 256/pi mod
  // 512 with 247 bits after the point, short by under 2^-194 (the bits past the window).
  const int first = e + 62;
  uint32_t window[kWindowWords];  // least significant word first
  for (int k = 0; k < kWindowWords; ++k) window[k] = TwoOverPiWord(first, kWindowWords - 1 - k);

  // The product in 32-bit words, least significant first: m's low word, then its high word.
  uint32_t product[kWindowWords + 2] = {};
  const uint64_t mLow = m & 0xFFFFFFFFu;
  const uint64_t mHigh = m >> 32;
  uint64_t carry = 0;
  for (int k = 0; k < kWindowWords; ++k) {
    const uint64_t p = mLow * window[k] + carry;
    product[k] = static_cast<uint32_t>(p);
    carry = p >> 32;
  }
  product[kWindowWords] = static_cast<uint32_t>(carry);
  carry = 0;
  for (int k = 0; k < kWindowWords; ++k) {
    const uint64_t p = mHigh * window[k] + product[k + 1] + carry;
    product[k + 1] = static_cast<uint32_t>(p);
    carry = p >> 32;
  }
  product[kWindowWords + 1] = static_cast<uint32_t>(carry);

  // The top 9 bits are n mod 512, the 247 below them the fraction f. From f >= 1/2 on, n is one
  // more and t comes from f - 1, whose size 1 - f is the 247-bit two's complement of f.
  constexpr int kTop = kWindowWords - 1;
  unsigned step = product[kTop] >> (kFractionBits % 32);
  uint32_t* fraction = product;  // the window's words, the top one cut to its fraction bits
  fraction[kTop] &= kFractionMask;
  const bool negative = (fraction[kTop] & (kFractionMask / 2 + 1)) != 0;
  if (negative) {
    step = (step + 1) & 511u;
    uint64_t carry1 = 1;  // ~f + 1
    for (int k = 0; k < kWindowWords; ++k) {
      const uint64_t p = uint64_t{~fraction[k]} + carry1;
      fraction[k] = static_cast<uint32_t>(p);
      carry1 = p >> 32;
    }
    fraction[kTop] &= kFractionMask;
  }

  // The top 106 significant bits as a pair of doubles: the two highest nonzero words and the two
  // below, shifted up to a leading 1, cut into 53 and 53 bits, each of which converts exactly.
  int top = kTop;
  while (top > 0 && fraction[top] == 0) --top;
  auto wordAt = [&fraction](int k) { return k >= 0 ? uint64_t{fraction[k]} : uint64_t{0}; };
  uint64_t high = (wordAt(top) << 32) | wordAt(top - 1);
  uint64_t low = (wordAt(top - 2) << 32) | wordAt(top - 3);
  if (high == 0) return {step, 0.0, 0.0};  // f is 0 to 247 bits, which no double gives
  const int shift = std::countl_zero(high);  // at most 31: the top word is not 0
  if (shift != 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
  }
  const int scale = 32 * (top - 1) - kFractionBits - shift;  // the value of high's lowest bit
  const double fHigh = std::ldexp(static_cast<double>(high >> 11), scale + 11);
  const uint64_t next = ((high & 0x7FF) << 42) | (low >> 22);
  const double fLow = std::ldexp(static_cast<double>(next), scale - 42);

  // t = f * pi/256, with pi/256 as a pair too.
  const Pair p = TwoProduct(fHigh, kStepHi);
  const Pair t = FastTwoSum(p.hi, p.lo + (fHigh * kStepLo + fLow * kStepHi));
  if (negative) return {step, -t.hi, -t.lo};
  return {step, t.hi, t.lo};
}

}  // namespace trig
