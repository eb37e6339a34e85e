// Deterministic sample synthesis: own sine and exponential, fixed-seed noise, tones, drums and bells.
#include "tools/content/writers/SynthWaves.h"

#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"

namespace synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMiddleC = 261.6255653005986;  // Hz; C-4 sounds here in both modules
constexpr double kDrumRate = 44100.0;           // frames per second of the drum samples
constexpr double kPeak16 = 30000.0;
constexpr double kPeak8 = 120.0;

// sin(x) for |x| <= pi/2, Taylor series to x^17 (error below 1e-12).
double SineKernel(double x) {
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int k = 1; k <= 8; ++k) {
    term = -term * x2 / static_cast<double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

// One pole low-pass, in place; a is the share of the new value (0..1).
void LowPass(std::vector<double>& v, double a) {
  double y = 0.0;
  for (double& x : v) {
    y += a * (x - y);
    x = y;
  }
}

// First difference: a gentle high-pass that keeps the bright part of noise.
void HighPass(std::vector<double>& v) {
  double previous = 0.0;
  for (double& x : v) {
    const double d = x - previous;
    previous = x;
    x = d;
  }
}

std::vector<double> NoiseBurst(uint32_t seed, size_t frames) {
  Noise noise{seed};
  std::vector<double> v(frames);
  for (double& x : v) x = noise.Next();
  return v;
}

// Amplitude of a sound that rises over `rise` seconds and decays with time constant `decay` seconds.
double Envelope(double t, double rise, double decay) {
  const double up = t < rise ? t / rise : 1.0;
  return up * Exp(-t / decay);
}

XmSample OneShot(const std::string& name, const std::vector<double>& values, bool sixteenBit) {
  XmSample s;
  s.name = name;
  StoreSample(s, values, sixteenBit);
  TuneSample(s, kDrumRate);
  return s;
}

}  // namespace

double SineTurns(double turns) {
  double t = turns - std::floor(turns);  // 0 <= t < 1
  if (t < 0.25) return SineKernel(kTwoPi * t);
  if (t < 0.75) return SineKernel(kTwoPi * (0.5 - t));
  return SineKernel(kTwoPi * (t - 1.0));
}

double Exp(double x) {
  int halvings = 0;
  while (std::fabs(x) > 0.5 && halvings < 60) {
    x *= 0.5;
    ++halvings;
  }
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k <= 14; ++k) {
    term = term * x / static_cast<double>(k);
    sum += term;
  }
  for (int i = 0; i < halvings; ++i) sum *= sum;
  return sum;
}

double Noise::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<double>(static_cast<int32_t>(state)) / 2147483648.0;
}

void TuneSample(XmSample& sample, double rateAtC4) {
  // 128 finetune steps per semitone; the base rate of C-4 with no tuning is 8363 Hz.
  const int steps = Nearest(1536.0 * std::log2(rateAtC4 / 8363.0));
  const int semitones = Nearest(steps / 128.0);
  sample.relativeNote = static_cast<int8_t>(semitones);
  sample.finetune = static_cast<int8_t>(std::clamp(steps - 128 * semitones, -128, 127));
}

void StoreSample(XmSample& sample, const std::vector<double>& values, bool sixteenBit) {
  double peak = 0.0;
  for (double v : values) peak = std::max(peak, std::fabs(v));
  const double target = sixteenBit ? kPeak16 : kPeak8;
  const double scale = peak > 0.0 ? target / peak : 0.0;
  sample.sixteenBit = sixteenBit;
  sample.data.resize(values.size());
  for (size_t i = 0; i < values.size(); ++i) sample.data[i] = static_cast<int16_t>(Nearest(values[i] * scale));
}

XmSample MakeTone(const ToneRecipe& r) {
  const uint64_t loopFrames = static_cast<uint64_t>(r.period) * r.loopCycles;
  const uint64_t attackFrames = static_cast<uint64_t>(r.period) * r.attackCycles;
  std::vector<double> v(attackFrames + loopFrames, 0.0);
  for (size_t o = 0; o < r.detunes.size(); ++o) {
    const uint64_t cycles = static_cast<uint64_t>(r.loopCycles + r.detunes[o]);
    for (size_t h = 0; h < r.harmonics.size(); ++h) {
      // Each oscillator and harmonic starts at its own fixed phase, so the sum has no tall peaks.
      const double offset = static_cast<double>((o * 7 + h * 3) % 11) / 11.0;
      const double level = r.weights[o] * r.harmonics[h];
      for (uint64_t i = 0; i < v.size(); ++i) {
        const uint64_t turnsScaled = ((h + 1) * cycles * i) % loopFrames;  // whole-number phase arithmetic
        v[i] += level * SineTurns(static_cast<double>(turnsScaled) / static_cast<double>(loopFrames) + offset);
      }
    }
  }
  for (size_t h = 0; h < r.attackHarmonics.size(); ++h) {
    for (uint64_t i = 0; i < attackFrames; ++i) {
      const double fade = 1.0 - static_cast<double>(i) / static_cast<double>(attackFrames);
      const double turns = static_cast<double>(((h + 1) * i) % r.period) / r.period;
      v[i] += r.attackHarmonics[h] * fade * fade * SineTurns(turns);
    }
  }
  XmSample s;
  s.name = r.name;
  StoreSample(s, v, r.sixteenBit);
  s.loopType = 1;
  s.loopStart = static_cast<uint32_t>(attackFrames);
  s.loopLength = static_cast<uint32_t>(loopFrames);
  TuneSample(s, kMiddleC * r.period);
  return s;
}

XmSample MakeKick() {
  const size_t frames = static_cast<size_t>(0.5 * kDrumRate);
  std::vector<double> v(frames);
  Noise click{0x1234567u};
  double phase = 0.0;  // turns
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double pitch = 46.0 + 110.0 * Exp(-t / 0.03);  // Hz, a quick fall gives the thump
    phase += pitch / kDrumRate;
    v[i] = Envelope(t, 0.0015, 0.22) * SineTurns(phase) + 0.12 * Exp(-t / 0.002) * click.Next();
  }
  return OneShot("kick", v, true);
}

XmSample MakeSnare() {
  const size_t frames = static_cast<size_t>(0.3 * kDrumRate);
  std::vector<double> body = NoiseBurst(0x2468ACEu, frames);
  LowPass(body, 0.45);
  HighPass(body);
  std::vector<double> v(frames);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kDrumRate;
    const double tone = 0.6 * Envelope(t, 0.001, 0.045) * SineTurns(185.0 * t);
    v[i] = tone + Envelope(t, 0.001, 0.085) * body[i];
  }
  return OneShot("snare", v, false);
}

XmSample MakeHat() {
  const size_t frames = static_cast<size_t>(0.12 * kDrumRate);
  std::vector<double> v = NoiseBurst(0x13579BDu, frames);
  HighPass(v);
  LowPass(v, 0.7);  // takes the hardest edge off
  for (size_t i = 0; i < frames; ++i) v[i] *= Envelope(static_cast<double>(i) / kDrumRate, 0.0005, 0.022);
  return OneShot("hat", v, false);
}

XmSample MakeCrash() {
  const size_t frames = static_cast<size_t>(1.8 * kDrumRate);
  std::vector<double> v = NoiseBurst(0x0BADCAFEu, frames);
  HighPass(v);
  LowPass(v, 0.55);
  for (size_t i = 0; i < frames; ++i) v[i] *= Envelope(static_cast<double>(i) / kDrumRate, 0.002, 0.5);
  return OneShot("crash", v, false);
}

XmSample MakeBell() {
  constexpr int kPeriod = 64;
  struct Partial {
    double ratio;   // frequency over the fundamental
    double level;
    double decay;   // time constant in frames at the sample's own rate
  };
  const Partial partials[] = {
      {1.0, 1.0, 26000.0}, {2.0, 0.30, 12000.0}, {3.0, 0.12, 6000.0}, {4.2, 0.07, 3000.0}, {5.4, 0.04, 1800.0},
  };
  const size_t frames = 49152;
  std::vector<double> v(frames, 0.0);
  for (const Partial& p : partials) {
    for (size_t i = 0; i < frames; ++i) {
      const double rise = i < 24 ? static_cast<double>(i) / 24.0 : 1.0;
      v[i] += p.level * rise * Exp(-static_cast<double>(i) / p.decay) *
              SineTurns(p.ratio * static_cast<double>(i) / kPeriod);
    }
  }
  // The last frames fade to zero so the end of the sample makes no click.
  for (size_t i = frames - 512; i < frames; ++i) v[i] *= static_cast<double>(frames - i) / 512.0;
  XmSample s;
  s.name = "bell";
  StoreSample(s, v, true);
  TuneSample(s, kMiddleC * kPeriod);
  return s;
}

}  // namespace synth
