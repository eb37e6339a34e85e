// The instruments of the show's two modules: recipes for their samples and their volume envelopes.
#include "tools/content/writers/SynthInstruments.h"

#include "tools/content/writers/SynthWaves.h"

namespace synth {
namespace {

XmInstrument Wrap(const char* name, XmSample sample, uint8_t panning) {
  XmInstrument ins;
  ins.name = name;
  sample.panning = panning;
  ins.samples.push_back(std::move(sample));
  return ins;  // noteSample stays all zero: the one sample plays every note
}

// Attack to full, a fall to the held level, and a release after the key off; ticks are player ticks.
XmEnvelope Held(uint16_t attack, uint16_t fall, uint16_t heldLevel, uint16_t release) {
  XmEnvelope e;
  e.points = {{0, 0}, {attack, 64}, {static_cast<uint16_t>(attack + fall), heldLevel},
              {static_cast<uint16_t>(attack + fall + release), 0}};
  e.on = true;
  e.sustain = true;
  e.sustainPoint = 2;
  return e;
}

// Saw-like harmonics that roll off above `corner`, for a warm, unbuzzy tone.
std::vector<double> SoftSaw(int count, double corner) {
  std::vector<double> h;
  for (int k = 1; k <= count; ++k) h.push_back(1.0 / k / (1.0 + (k / corner) * (k / corner)));
  return h;
}

}  // namespace

XmInstrument KickInstrument() { return Wrap("kick", MakeKick(), 128); }
XmInstrument SnareInstrument() { return Wrap("snare", MakeSnare(), 120); }
XmInstrument HatInstrument() { return Wrap("hat", MakeHat(), 96); }
XmInstrument CrashInstrument() { return Wrap("crash", MakeCrash(), 160); }

XmInstrument BassInstrument() {
  ToneRecipe r;
  r.name = "bass";
  r.period = 512;
  r.harmonics = {1.0, 0.32, 0.12, 0.05, 0.02};
  r.attackCycles = 6;
  r.attackHarmonics = {0.0, 0.35, 0.3, 0.22, 0.15, 0.1, 0.06};
  XmInstrument ins = Wrap("bass", MakeTone(r), 128);
  ins.volumeEnvelope = Held(1, 40, 40, 8);
  ins.fadeout = 1024;
  return ins;
}

XmInstrument PadInstrument() {
  ToneRecipe r;
  r.name = "pad";
  r.period = 128;
  r.loopCycles = 192;
  r.detunes = {-1, 0, 1};
  r.weights = {0.8, 1.0, 0.8};
  r.harmonics = SoftSaw(24, 5.0);
  XmInstrument ins = Wrap("pad", MakeTone(r), 128);
  ins.volumeEnvelope = Held(22, 12, 52, 40);
  ins.fadeout = 384;
  return ins;
}

XmInstrument LeadInstrument() {
  ToneRecipe r;
  r.name = "lead";
  r.sixteenBit = false;
  r.period = 64;
  r.loopCycles = 256;
  r.detunes = {0, 1};
  r.weights = {1.0, 0.55};
  r.harmonics = {1.0, 0.22, 0.1, 0.05, 0.025};
  XmInstrument ins = Wrap("lead", MakeTone(r), 112);
  ins.volumeEnvelope = Held(3, 14, 46, 22);
  ins.fadeout = 768;
  return ins;
}

XmInstrument BellInstrument() {
  XmInstrument ins = Wrap("bell", MakeBell(), 152);
  // Held at full while the key is down (the sample dies away by itself); a key off lets it ring briefly.
  ins.volumeEnvelope.points = {{0, 64}, {1, 64}, {40, 0}};
  ins.volumeEnvelope.on = true;
  ins.volumeEnvelope.sustain = true;
  ins.volumeEnvelope.sustainPoint = 1;
  return ins;
}

XmInstrument GlowInstrument() {
  ToneRecipe r;
  r.name = "glow";
  r.sixteenBit = false;
  r.period = 128;
  r.loopCycles = 160;
  r.detunes = {-1, 1};
  r.weights = {1.0, 1.0};
  r.harmonics = SoftSaw(12, 2.5);
  XmInstrument ins = Wrap("glow", MakeTone(r), 128);
  ins.volumeEnvelope = Held(30, 20, 48, 50);
  ins.fadeout = 256;
  return ins;
}

XmInstrument ReedInstrument() {
  ToneRecipe r;
  r.name = "reed";
  r.period = 64;
  r.loopCycles = 256;
  r.detunes = {0, 1};
  r.weights = {1.0, 0.35};
  // Odd harmonics, gently rolled off: a hollow, woody voice beside the flute-like lead.
  r.harmonics = {1.0, 0.04, 0.42, 0.03, 0.22, 0.02, 0.11, 0.0, 0.05};
  XmInstrument ins = Wrap("reed", MakeTone(r), 144);
  ins.volumeEnvelope = Held(6, 18, 48, 24);
  ins.fadeout = 640;
  return ins;
}

XmInstrument PluckInstrument() {
  ToneRecipe r;
  r.name = "pluck";
  r.period = 128;
  r.loopCycles = 128;
  r.harmonics = {1.0, 0.45, 0.22, 0.12, 0.06, 0.03};
  r.attackCycles = 4;
  r.attackHarmonics = {0.0, 0.3, 0.35, 0.3, 0.22, 0.15, 0.1, 0.06};
  XmInstrument ins = Wrap("pluck", MakeTone(r), 104);
  // No sustain: the string dies away over about a second whether the key is held or not.
  ins.volumeEnvelope.points = {{0, 64}, {3, 52}, {14, 30}, {40, 12}, {90, 0}};
  ins.volumeEnvelope.on = true;
  ins.fadeout = 512;
  return ins;
}

}  // namespace synth
