// final.xm: a slow, gentle piece in F major for the farewell; after a short opening it loops seamlessly.
#include <string>

#include "tools/content/MusicModules.h"
#include "tools/content/SynthInstruments.h"
#include "tools/content/SynthScore.h"

namespace {

using synth::WriteLine;

constexpr int kChannels = 8;
constexpr uint8_t kPad = 1, kGlow = 2, kBell = 3, kLead = 4, kBass = 5;
constexpr int kBassChannel = 0, kPadChannel = 1, kGlowChannel = 4, kBellChannel = 5, kLeadChannel = 6,
              kEchoChannel = 7;
constexpr int kRestartOrder = 1;  // the loop leaves out the opening and joins its last C chord to F

struct Chord {
  const char* voices[3];
  const char* root;
};
constexpr Chord kF = {{"A3", "C4", "E4"}, "F2"};     // Fmaj7
constexpr Chord kAm = {{"G3", "C4", "E4"}, "A2"};    // Am7
constexpr Chord kBb = {{"A3", "D4", "F4"}, "Bb1"};   // Bbmaj7
constexpr Chord kC = {{"G3", "C4", "E4"}, "C2"};
constexpr Chord kCsus = {{"G3", "C4", "F4"}, "C2"};
constexpr Chord kDm = {{"A3", "C4", "F4"}, "D2"};    // Dm7
constexpr Chord kGm = {{"Bb3", "D4", "F4"}, "G2"};   // Gm7

void Put(XmPattern& p, int row, int channel, uint8_t note, uint8_t instrument, int volume) {
  synth::Cell(p, kChannels, row, channel) = XmNote{note, instrument, static_cast<uint8_t>(0x10 + volume), 0, 0};
}

// A music-box arpeggio over one 16-row bar: the chord an octave above the pads, up and back, in eighths.
void Arpeggio(XmPattern& p, int row, const Chord& c, int volume) {
  uint8_t tones[5];
  for (int v = 0; v < 3; ++v) tones[v] = static_cast<uint8_t>(synth::NoteNumber(c.voices[v]) + 12);
  tones[3] = static_cast<uint8_t>(tones[0] + 12);
  tones[4] = static_cast<uint8_t>(tones[1] + 12);
  const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int i = 0; i < 8; ++i) Put(p, row + 2 * i, kBellChannel, tones[order[i]], kBell, i == 0 ? volume + 4 : volume);
}

XmPattern Part(int part) {
  struct Plan {
    const Chord* chords[4];
    const char* lead;  // nullptr: the lead rests
    bool bass;
    bool arpeggio;
    bool glow;
  };
  static const char* kM1 = "A5:8 G5:4 F5:4 E5:12 C5:4 D5:8 F5:4 A5:4 G5:12 -:4";
  static const Plan kPlan[9] = {
      {{&kF, &kAm, &kBb, &kCsus}, nullptr, false, true, false},
      {{&kF, &kAm, &kBb, &kC}, nullptr, true, true, false},
      {{&kDm, &kAm, &kBb, &kCsus}, kM1, true, true, false},
      {{&kF, &kAm, &kBb, &kC}, "C6:8 A5:4 F5:4 E5:8 G5:4 A5:4 F5:8 D5:4 F5:4 E5:12 -:4", true, false, true},
      {{&kGm, &kC, &kF, &kDm}, "D5:4 F5:4 Bb5:8 G5:4 E5:4 C5:8 A5:4 G5:4 F5:4 E5:4 F5:12 -:4", true, true, true},
      {{&kBb, &kC, &kAm, &kDm}, "F5:8 D5:4 Bb4:4 C5:8 E5:4 G5:4 A5:8 G5:4 E5:4 F5:8 E5:4 D5:2 -:2", true, true,
       true},
      {{&kF, &kAm, &kBb, &kC}, nullptr, true, true, true},
      {{&kDm, &kAm, &kBb, &kCsus}, kM1, true, true, false},
      {{&kBb, &kC, &kBb, &kCsus}, "D5:8 F5:8 E5:16 D5:8 F5:4 A5:4 G5:12 -:4", true, false, false},
  };
  const Plan& plan = kPlan[part];
  XmPattern p = synth::EmptyPattern(kChannels);
  for (int bar = 0; bar < 4; ++bar) {
    const int row = bar * 16;
    const Chord& c = *plan.chords[bar];
    for (int v = 0; v < 3; ++v) {  // a voice that keeps its note is held, not struck again
      const bool held = bar > 0 && std::string(plan.chords[bar - 1]->voices[v]) == c.voices[v];
      WriteLine(p, kChannels, kPadChannel + v, row, kPad, part == 0 ? 16 : 19,
                std::string(held ? "." : c.voices[v]) + ":16");
    }
    if (plan.bass) WriteLine(p, kChannels, kBassChannel, row, kBass, 40, std::string(c.root) + ":16");
    if (plan.arpeggio) Arpeggio(p, row, c, part == 0 ? 14 : 18);
    if (plan.glow)
      Put(p, row, kGlowChannel, static_cast<uint8_t>(synth::NoteNumber(c.voices[2]) + 12), kGlow, 14);
  }
  if (!plan.arpeggio) WriteLine(p, kChannels, kBellChannel, 0, kBell, 0, "-:64");
  if (!plan.glow) WriteLine(p, kChannels, kGlowChannel, 0, kGlow, 0, "-:64");
  if (plan.lead) {
    WriteLine(p, kChannels, kLeadChannel, 0, kLead, 36, plan.lead);
    synth::WriteEcho(p, kChannels, kLeadChannel, kEchoChannel, 3, 30, 36);
  } else if (part == 6) {  // the bells carry the tune while the lead rests
    WriteLine(p, kChannels, kEchoChannel, 0, kBell, 30, "C6:8 A5:4 F5:4 E5:8 G5:4 A5:4 F5:8 D5:4 F5:4 E5:12 -:4");
  }
  return p;
}

}  // namespace

XmModule ComposeFinale() {
  XmModule m;
  m.name = "final";
  m.channels = kChannels;
  // 6 ticks at 90 BPM: 167 ms a row, a calm 90 beats a minute at four rows a beat.
  m.speed = 6;
  m.bpm = 90;
  m.restartPosition = kRestartOrder;
  m.instruments = {synth::PadInstrument(), synth::GlowInstrument(), synth::BellInstrument(), synth::LeadInstrument(),
                   synth::BassInstrument()};
  for (int part = 0; part < 9; ++part) m.patterns.push_back(Part(part));
  for (size_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(static_cast<uint8_t>(i));
  synth::ScaleVolumes(m, 160);
  return m;
}
