// final.xm: a slow, gentle piece in F major for the farewell, composed through for over five minutes:
// the theme, the reed's verse, a bridge in D minor, a quiet passage, a lift to G major and the way
// home; then it starts over after its short opening.
#include <string>

#include "tools/content/defaultshow/MusicModules.h"
#include "tools/content/writers/SynthInstruments.h"
#include "tools/content/writers/SynthScore.h"

namespace {

using synth::WriteLine;

constexpr int kChannels = 10;
constexpr uint8_t kPad = 1, kGlow = 2, kBell = 3, kLead = 4, kBass = 5, kReed = 6, kPluck = 7;
constexpr int kBassChannel = 0, kPadChannel = 1, kGlowChannel = 4, kBellChannel = 5, kLeadChannel = 6,
              kEchoChannel = 7, kSecondChannel = 8, kPluckChannel = 9;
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
void Arpeggio(XmPattern& p, int row, const Chord& c, int channel, uint8_t instrument, int volume) {
  uint8_t tones[5];
  for (int v = 0; v < 3; ++v) tones[v] = static_cast<uint8_t>(synth::NoteNumber(c.voices[v]) + 12);
  tones[3] = static_cast<uint8_t>(tones[0] + 12);
  tones[4] = static_cast<uint8_t>(tones[1] + 12);
  const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int i = 0; i < 8; ++i) Put(p, row + 2 * i, channel, tones[order[i]], instrument, i == 0 ? volume + 4 : volume);
}

// A plucked figure over one bar, slower and lower than the music box: root-fifth-octave in quarters.
void Pluck(XmPattern& p, int row, const Chord& c) {
  const uint8_t low = static_cast<uint8_t>(synth::NoteNumber(c.root) + 24);
  const int shift[4] = {0, 7, 12, 7};
  for (int i = 0; i < 4; ++i) Put(p, row + 4 * i, kPluckChannel, static_cast<uint8_t>(low + shift[i]), kPluck, 20);
}

// One pattern: four bars of chords and what plays over them, in F major, moved up `key` semitones.
struct Plan {
  const Chord* chords[4];
  const char* lead = nullptr;  // nullptr: the lead rests
  bool bass = true;
  bool arpeggio = true;  // the music box
  bool glow = false;     // a soft high pad on each bar
  bool soft = false;     // the opening: quieter pads and music box
  int key = 0;
  uint8_t leadInstrument = kLead;
  const char* second = nullptr;  // a counter-melody, or the lead doubled
  uint8_t secondInstrument = kLead;
  int secondShift = 0;
  int secondVolume = 26;
  const char* bells = nullptr;  // a tune on the echo channel, for passages without a lead
  bool pluck = false;
};

// The theme's lines, four bars each.
constexpr const char* kM1 = "A5:8 G5:4 F5:4 E5:12 C5:4 D5:8 F5:4 A5:4 G5:12 -:4";            // Dm Am Bb Csus
constexpr const char* kM2 = "C6:8 A5:4 F5:4 E5:8 G5:4 A5:4 F5:8 D5:4 F5:4 E5:12 -:4";        // F Am Bb C
constexpr const char* kM3 = "D5:4 F5:4 Bb5:8 G5:4 E5:4 C5:8 A5:4 G5:4 F5:4 E5:4 F5:12 -:4";  // Gm C F Dm
constexpr const char* kM4 = "F5:8 D5:4 Bb4:4 C5:8 E5:4 G5:4 A5:8 G5:4 E5:4 F5:8 E5:4 D5:2 -:2";  // Bb C Am Dm
// The reed's verse.
constexpr const char* kV1 = "F5:12 G5:4 A5:8 E5:8 D5:8 F5:8 G5:12 -:4";                    // F Am Bb C
constexpr const char* kV2 = "D5:8 E5:4 F5:4 E5:8 C5:8 D5:4 F5:4 Bb5:8 A5:12 G5:4";         // Dm Am Bb C
constexpr const char* kV3 = "Bb4:8 D5:8 C5:8 E5:8 F5:4 A5:4 C6:8 A5:12 -:4";               // Gm C F Dm
constexpr const char* kV4 = "D5:4 F5:4 Bb5:8 C6:8 E5:8 F5:16 .:12 -:4";                     // Bb C F F

const Plan* Plans(int& count) {
  static const Plan kPlans[] = {
      // The theme, as it has always opened the farewell.
      {.chords = {&kF, &kAm, &kBb, &kCsus}, .bass = false, .soft = true},
      {.chords = {&kF, &kAm, &kBb, &kC}},
      {.chords = {&kDm, &kAm, &kBb, &kCsus}, .lead = kM1},
      {.chords = {&kF, &kAm, &kBb, &kC}, .lead = kM2, .arpeggio = false, .glow = true},
      {.chords = {&kGm, &kC, &kF, &kDm}, .lead = kM3, .glow = true},
      {.chords = {&kBb, &kC, &kAm, &kDm}, .lead = kM4, .glow = true},
      {.chords = {&kF, &kAm, &kBb, &kC}, .glow = true, .bells = kM2},
      {.chords = {&kDm, &kAm, &kBb, &kCsus}, .lead = kM1},
      {.chords = {&kBb, &kC, &kBb, &kCsus}, .lead = "D5:8 F5:8 E5:16 D5:8 F5:4 A5:4 G5:12 -:4", .arpeggio = false},
      // The reed's verse, the flute holding a line above it.
      {.chords = {&kF, &kAm, &kBb, &kC}, .lead = kV1, .leadInstrument = kReed, .second = "A5:16 G5:16 F5:16 E5:16"},
      {.chords = {&kDm, &kAm, &kBb, &kC}, .lead = kV2, .glow = true, .leadInstrument = kReed,
       .second = "F5:16 E5:16 D5:16 E5:16"},
      {.chords = {&kGm, &kC, &kF, &kDm}, .lead = kV3, .glow = true, .leadInstrument = kReed,
       .second = "D6:16 C6:16 C6:16 A5:16"},
      {.chords = {&kBb, &kC, &kF, &kF}, .lead = kV4, .arpeggio = false, .glow = true, .leadInstrument = kReed,
       .second = "F5:16 G5:16 A5:16 .:16"},
      // A bridge in D minor over plucked strings.
      {.chords = {&kDm, &kAm, &kBb, &kF}, .lead = "A5:8 F5:4 D5:4 E5:12 C5:4 F5:8 D5:8 C5:12 -:4", .arpeggio = false,
       .pluck = true},
      {.chords = {&kGm, &kDm, &kBb, &kC}, .lead = "Bb5:8 A5:4 G5:4 A5:8 F5:8 D5:4 F5:4 Bb5:8 C6:12 -:4",
       .arpeggio = false, .pluck = true},
      {.chords = {&kDm, &kBb, &kF, &kC}, .lead = "D6:8 C6:4 A5:4 Bb5:8 F5:8 A5:6 G5:2 F5:4 C5:4 E5:12 -:4",
       .glow = true, .second = "D5:16 D5:16 C5:16 C5:16", .secondInstrument = kReed, .pluck = true},
      {.chords = {&kGm, &kC, &kF, &kF}, .lead = "G5:8 Bb5:8 C6:8 E5:8 F5:16 .:12 -:4", .glow = true, .pluck = true},
      // A quiet passage: the bells alone over the pads.
      {.chords = {&kF, &kAm, &kBb, &kC}, .bass = false, .arpeggio = false, .glow = true,
       .bells = "C6:8 A5:8 E5:16 F5:8 D5:8 E5:16"},
      {.chords = {&kDm, &kAm, &kBb, &kCsus}, .arpeggio = false, .glow = true,
       .bells = "F5:8 A5:8 E5:16 D5:8 F5:8 G5:16", .pluck = true},
      // Lifted to G major: the theme with the reed an octave below the flute.
      {.chords = {&kF, &kAm, &kBb, &kC}, .lead = kM2, .key = 2, .second = kM2, .secondInstrument = kReed,
       .secondShift = -12, .secondVolume = 30},
      {.chords = {&kGm, &kC, &kF, &kDm}, .lead = kM3, .glow = true, .key = 2, .second = kM3, .secondInstrument = kReed,
       .secondShift = -12, .secondVolume = 30},
      {.chords = {&kBb, &kC, &kAm, &kDm}, .lead = kM4, .glow = true, .key = 2, .leadInstrument = kReed,
       .second = "D6:16 C6:16 C6:16 A5:16"},
      {.chords = {&kDm, &kAm, &kBb, &kCsus}, .lead = kM1, .key = 2, .pluck = true},
      {.chords = {&kF, &kAm, &kBb, &kC}, .lead = kV1, .glow = true, .key = 2, .second = kV1,
       .secondInstrument = kReed, .secondShift = -12, .secondVolume = 30},
      // Its last chord is C in G major's terms: the way back to F.
      {.chords = {&kBb, &kC, &kF, &kBb}, .lead = "D5:4 F5:4 Bb5:8 C6:8 E5:8 F5:8 A5:8 Bb5:12 -:4", .glow = true,
       .key = 2, .pluck = true},
      // Home in F.
      {.chords = {&kF, &kAm, &kBb, &kC}, .lead = kM2, .glow = true, .leadInstrument = kReed},
      {.chords = {&kDm, &kAm, &kBb, &kCsus}, .lead = kM1, .second = "F5:16 E5:16 D5:16 E5:16",
       .secondInstrument = kReed, .pluck = true},
      {.chords = {&kBb, &kC, &kBb, &kCsus}, .lead = "D5:8 F5:8 E5:16 D5:8 F5:4 A5:4 G5:12 -:4", .glow = true,
       .bells = "F5:16 G5:16 F5:16 E5:16"},
      // Coda, coming to rest before the loop starts again with the music box.
      {.chords = {&kF, &kAm, &kBb, &kC}, .lead = "A5:16 G5:16 F5:16 E5:16", .glow = true, .pluck = true},
      {.chords = {&kBb, &kCsus, &kF, &kF}, .lead = "D5:8 E5:8 F5:32 .:12 -:4", .arpeggio = false, .glow = true},
  };
  count = static_cast<int>(sizeof(kPlans) / sizeof(kPlans[0]));
  return kPlans;
}

XmPattern Part(const Plan& plan) {
  XmPattern p = synth::EmptyPattern(kChannels);
  for (int bar = 0; bar < 4; ++bar) {
    const int row = bar * 16;
    const Chord& c = *plan.chords[bar];
    for (int v = 0; v < 3; ++v) {  // a voice that keeps its note is held, not struck again
      const bool held = bar > 0 && std::string(plan.chords[bar - 1]->voices[v]) == c.voices[v];
      WriteLine(p, kChannels, kPadChannel + v, row, kPad, plan.soft ? 16 : 19,
                std::string(held ? "." : c.voices[v]) + ":16");
    }
    if (plan.bass) WriteLine(p, kChannels, kBassChannel, row, kBass, 40, std::string(c.root) + ":16");
    if (plan.arpeggio) Arpeggio(p, row, c, kBellChannel, kBell, plan.soft ? 14 : 18);
    if (plan.glow)
      Put(p, row, kGlowChannel, static_cast<uint8_t>(synth::NoteNumber(c.voices[2]) + 12), kGlow, 14);
    if (plan.pluck) Pluck(p, row, c);
  }
  if (!plan.arpeggio) WriteLine(p, kChannels, kBellChannel, 0, kBell, 0, "-:64");
  if (!plan.glow) WriteLine(p, kChannels, kGlowChannel, 0, kGlow, 0, "-:64");
  if (!plan.pluck) WriteLine(p, kChannels, kPluckChannel, 0, kPluck, 0, "-:64");
  if (plan.lead) {
    WriteLine(p, kChannels, kLeadChannel, 0, plan.leadInstrument, 36, plan.lead);
    if (!plan.bells) synth::WriteEcho(p, kChannels, kLeadChannel, kEchoChannel, 3, 30, 36);
  } else {
    WriteLine(p, kChannels, kLeadChannel, 0, kLead, 0, "-:64");
  }
  if (plan.bells) WriteLine(p, kChannels, kEchoChannel, 0, kBell, plan.lead ? 22 : 30, plan.bells);
  if (plan.second) {
    WriteLine(p, kChannels, kSecondChannel, 0, plan.secondInstrument, plan.secondVolume, plan.second);
    synth::Transpose(p, kChannels, kSecondChannel, plan.secondShift);
  } else {
    WriteLine(p, kChannels, kSecondChannel, 0, kLead, 0, "-:64");
  }
  for (int channel = 0; channel < kChannels; ++channel) synth::Transpose(p, kChannels, channel, plan.key);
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
                   synth::BassInstrument(), synth::ReedInstrument(), synth::PluckInstrument()};
  int count = 0;
  const Plan* plans = Plans(count);
  for (int part = 0; part < count; ++part) m.patterns.push_back(Part(plans[part]));
  for (size_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(static_cast<uint8_t>(i));
  synth::ScaleVolumes(m, 160);
  return m;
}
