// Deterministic sample synthesis for the show's modules: tones, drums and bells, the same bytes on every run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/writers/XmWriter.h"

namespace synth {

// sin(2 pi turns) from plain arithmetic, so every build makes the same samples (no library sine).
double SineTurns(double turns);
// e^x from plain arithmetic, for decays.
double Exp(double x);

// Fixed-seed white noise (xorshift32), values in [-1, 1).
struct Noise {
  uint32_t state = 0x9E3779B9u;
  double Next();
};

// Sets relative note and finetune so that note C-4 plays the sample at rateAtC4 frames per second.
void TuneSample(XmSample& sample, double rateAtC4);

// Scales the values to the given peak and stores them as 8- or 16-bit sample data.
void StoreSample(XmSample& sample, const std::vector<double>& values, bool sixteenBit);

// A looped harmonic tone. One period is `period` frames at pitch C-4; the loop holds `loopCycles`
// periods, and each oscillator runs loopCycles + its detune whole cycles in it, so the loop is seamless.
// An optional attack of `attackCycles` periods adds `attackHarmonics` that die away before the loop starts.
struct ToneRecipe {
  std::string name;
  bool sixteenBit = true;
  int period = 128;                          // frames per cycle at C-4
  int loopCycles = 1;                        // cycles of the base pitch in the loop
  std::vector<int> detunes = {0};            // cycles added to loopCycles, one per oscillator
  std::vector<double> weights = {1.0};       // level of each oscillator
  std::vector<double> harmonics = {1.0};     // level of harmonic 1, 2, ...
  int attackCycles = 0;                      // length of the attack, in base cycles
  std::vector<double> attackHarmonics;       // extra harmonic levels at the very start of the attack
};
XmSample MakeTone(const ToneRecipe& recipe);

// One-shot sounds, synthesized at 44,100 frames per second and tuned so that C-4 plays them as made.
XmSample MakeKick();
XmSample MakeSnare();
XmSample MakeHat();
XmSample MakeCrash();
// A soft celesta-like bell, period 64 frames at C-4, about 3 seconds at C-5.
XmSample MakeBell();

}  // namespace synth
