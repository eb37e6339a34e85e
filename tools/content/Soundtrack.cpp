// soundtrack.xm: the rose's calm opening in D major, the drum break, and the looping main theme.
#include <string>

#include "tools/content/MusicModules.h"
#include "tools/content/SynthInstruments.h"
#include "tools/content/SynthScore.h"

namespace {

using synth::WriteLine;

constexpr int kChannels = 8;
// Instruments, numbered from 1 as the patterns name them.
constexpr uint8_t kKick = 1, kSnare = 2, kHat = 3, kCrash = 4, kBass = 5, kPad = 6, kLead = 7, kBell = 8;
// Channels besides the two drum channels of the header.
constexpr int kBassChannel = 2, kPadChannel = 3, kLeadChannel = 6, kExtraChannel = 7;

// A chord: the pad voices and its bass root.
struct Chord {
  const char* voices[3];
  const char* root;   // for the bass
  const char* fifth;  // below or above the root, for the opening's bass line
};
constexpr Chord kD = {{"F#3", "A3", "C#4"}, "D2", "A1"};
constexpr Chord kBm = {{"F#3", "A3", "D4"}, "B1", "F#2"};
constexpr Chord kG = {{"F#3", "B3", "D4"}, "G2", "D2"};
constexpr Chord kA = {{"E3", "A3", "C#4"}, "A1", "E2"};
constexpr Chord kAsus = {{"E3", "A3", "D4"}, "A1", "E2"};
constexpr Chord kFsm = {{"E3", "A3", "C#4"}, "F#2", "C#2"};
constexpr Chord kEm = {{"G3", "B3", "D4"}, "E2", "B1"};

std::string Len(const char* note, int rows, int volume = 0) {
  std::string s = std::string(note) + ":" + std::to_string(rows);
  return volume > 0 ? s + "@" + std::to_string(volume) : s;
}

// The pad voices of a chord; a voice that keeps its note from the previous chord is held, not struck again.
void Pads(XmPattern& p, int row, int rows, const Chord& c, int volume, const Chord* previous = nullptr) {
  for (int v = 0; v < 3; ++v) {
    const bool held = previous && std::string(previous->voices[v]) == c.voices[v];
    WriteLine(p, kChannels, kPadChannel + v, row, kPad, volume, held ? Len(".", rows) : Len(c.voices[v], rows));
  }
}

// Opening bass: the root held, then its fifth, over 32 rows.
void SlowBass(XmPattern& p, int row, const Chord& c) {
  WriteLine(p, kChannels, kBassChannel, row, kBass, 46, Len(c.root, 24) + " " + Len(c.fifth, 8, 38));
}

// Main-theme bass: a bouncing figure on the root over one 16-row bar.
void DriveBass(XmPattern& p, int row, const Chord& c) {
  const uint8_t root = synth::NoteNumber(c.root);
  const int rows[7] = {0, 3, 6, 8, 10, 12, 14};
  const int shift[7] = {0, 0, 0, 12, 0, 7, 12};
  const int volume[7] = {50, 36, 40, 44, 36, 40, 38};
  for (int i = 0; i < 7; ++i)
    synth::Cell(p, kChannels, row + rows[i], kBassChannel) =
        XmNote{static_cast<uint8_t>(root + shift[i]), kBass, static_cast<uint8_t>(0x10 + volume[i]), 0, 0};
}

void Hit(XmPattern& p, int row, int channel, uint8_t instrument, int volume) {
  synth::Cell(p, kChannels, row, channel) =
      XmNote{synth::NoteNumber("C4"), instrument, static_cast<uint8_t>(0x10 + volume), 0, 0};
}

// One 16-row bar of the main beat: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
void Beat(XmPattern& p, int row, bool kicks, bool extraKick) {
  if (kicks) {
    Hit(p, row, kSoundtrackDrumChannel, kKick, 60);
    Hit(p, row + 4, kSoundtrackDrumChannel, kSnare, 46);
    Hit(p, row + 8, kSoundtrackDrumChannel, kKick, 56);
    if (extraKick) Hit(p, row + 10, kSoundtrackDrumChannel, kKick, 44);
    Hit(p, row + 12, kSoundtrackDrumChannel, kSnare, 48);
  }
  for (int r = 0; r < 16; r += 2) Hit(p, row + r, kSoundtrackHatChannel, kHat, r % 4 == 2 ? 28 : 16);
}

void Bells(XmPattern& p, int row, const std::string& line, int volume) {
  WriteLine(p, kChannels, kExtraChannel, row, kBell, volume, line);
}

// Orders 0 to 8: two chords a pattern, eight rows a beat; the lead sings from order 2 on.
XmPattern Opening(int order) {
  struct Plan {
    const Chord* first;
    const Chord* second;
    bool bass;
    const char* lead;   // nullptr: no lead
    const char* bells;  // nullptr: the lead's echo, if any
  };
  static const Plan kPlan[9] = {
      {&kD, &kBm, false, nullptr, nullptr},
      {&kG, &kA, true, nullptr, nullptr},
      {&kD, &kBm, true, "F#5:12 E5:4 D5:8 A4:8 B4:12 C#5:4 D5:8 F#5:8", nullptr},
      {&kG, &kA, true, "G5:12 F#5:4 E5:8 D5:8 E5:24 -:8", nullptr},
      {&kBm, &kFsm, true, "D5:8 F#5:8 B5:16 A5:12 F#5:4 C#5:16",
       "B4:4 D5:4 F#5:4 B5:4 F#5:4 D5:4 B4:4 D5:4 C#5:4 F#5:4 A5:4 C#6:4 A5:4 F#5:4 C#5:4 A4:4"},
      {&kG, &kA, true, "B4:8 D5:8 G5:16 F#5:8 E5:8 C#5:8 E5:8",
       "G4:4 B4:4 D5:4 G5:4 D5:4 B4:4 G4:4 B4:4 A4:4 C#5:4 E5:4 A5:4 E5:4 C#5:4 A4:4 C#5:4"},
      {&kD, &kBm, true, "F#5:12 E5:4 D5:8 A4:8 B4:8 D5:8 F#5:8 A5:8", nullptr},
      {&kG, &kA, true, "B5:12 A5:4 G5:8 F#5:8 E5:16 C#5:8 -:8", nullptr},
      {&kG, &kAsus, true, nullptr,
       "G3:4@16 B3:4@18 D4:4@20 G4:4@22 B4:4@24 D5:4@26 G5:4@28 B5:4@30 "
       "A3:4@30 D4:4@32 E4:4@34 A4:4@36 D5:4@38 E5:4@40 A5:4@42 D6:4@44"},
  };
  const Plan& plan = kPlan[order];
  XmPattern p = synth::EmptyPattern(kChannels);
  const int padVolume = order == 0 ? 16 : 20;
  Pads(p, 0, 32, *plan.first, padVolume);
  if (order == 0) {  // the bass comes in softly under the first chords
    WriteLine(p, kChannels, kBassChannel, 0, kBass, 24, "D2:32 B1:32");
  }
  Pads(p, 32, 32, *plan.second, padVolume, plan.first);
  if (plan.bass) {
    SlowBass(p, 0, *plan.first);
    SlowBass(p, 32, *plan.second);
  }
  if (plan.lead) WriteLine(p, kChannels, kLeadChannel, 0, kLead, 42, plan.lead);
  if (plan.bells)
    Bells(p, 0, plan.bells, 24);
  else if (plan.lead)
    synth::WriteEcho(p, kChannels, kLeadChannel, kExtraChannel, 6, 35, 42);
  return p;
}

// Order 9: the drum break. Its drum channel hits exactly on the beat rows; pads hold A, the bass doubles the kicks.
XmPattern Break() {
  XmPattern p = synth::EmptyPattern(kChannels);
  struct Stroke {
    int row;
    uint8_t instrument;
    int volume;
  };
  const Stroke strokes[] = {
      {0, kKick, 64},   {4, kSnare, 56},  {30, kKick, 52},  {32, kKick, 64},  {36, kSnare, 56},
      {46, kKick, 52},  {48, kKick, 64},  {52, kSnare, 56}, {56, kKick, 60},  {58, kSnare, 40},
      {59, kSnare, 46}, {60, kSnare, 52}, {62, kSnare, 64},
  };
  static_assert(sizeof(strokes) / sizeof(strokes[0]) == sizeof(kSoundtrackBeatRows) / sizeof(int));
  for (const Stroke& s : strokes) Hit(p, s.row, kSoundtrackDrumChannel, s.instrument, s.volume);
  Pads(p, 0, 32, kAsus, 16);
  Pads(p, 32, 32, kA, 18, &kAsus);
  WriteLine(p, kChannels, kBassChannel, 0, kBass, 52, "A1:4 -:26 A1:2 A1:4 -:10 A1:2 A1:4 -:4 A1:2 -:6");
  WriteLine(p, kChannels, kExtraChannel, 0, kBell, 0, "-:64");  // the opening's last bell lets go
  return p;
}

// Orders 10 on: the main theme, four rows a beat, one chord a bar.
XmPattern Theme(int part) {
  struct Plan {
    const Chord* chords[4];
    const char* lead;   // nullptr: no lead
    const char* bells;  // nullptr: the lead's echo
    bool drums;
  };
  static const char* kA1 = "F#5:6 E5:2 D5:4 E5:4 C#5:6 D5:2 E5:8 D5:6 C#5:2 B4:4 D5:4 B4:12 -:4";
  static const char* kA2 = "A5:6 F#5:2 D5:4 F#5:4 E5:6 C#5:2 A4:8 B4:4 C#5:4 D5:4 F#5:4 G5:8 F#5:4 E5:4";
  static const char* kB1 = "D5:4 G5:4 B5:8 A5:4 E5:4 C#5:8 C#5:4 F#5:4 A5:8 F#5:12 -:4";
  static const char* kC1 = "E5:4 G5:4 B5:4 G5:4 D5:4 G5:4 B5:4 D6:4 D6:8 B5:4 A5:4 C#6:6 B5:2 A5:4 -:4";
  static const Plan kPlan[8] = {
      {{&kD, &kA, &kBm, &kG}, kA1, nullptr, true},
      {{&kD, &kA, &kBm, &kG}, kA2, nullptr, true},
      {{&kG, &kA, &kFsm, &kBm}, kB1, nullptr, true},
      {{&kEm, &kG, &kAsus, &kA}, kC1, nullptr, true},
      {{&kD, &kA, &kBm, &kG}, kA1,
       "A4:4 D5:4 F#5:4 A5:4 A4:4 C#5:4 E5:4 A5:4 B4:4 D5:4 F#5:4 B5:4 B4:4 D5:4 G5:4 B5:4", true},
      {{&kD, &kA, &kBm, &kG},
       "A5:6 F#5:2 D5:4 F#5:4 E5:6 C#5:2 A4:8 B4:4 C#5:4 D5:4 F#5:4 G5:4 F#5:4 E5:4 D5:4", nullptr, true},
      {{&kG, &kA, &kFsm, &kBm}, nullptr, kB1, false},
      {{&kEm, &kG, &kAsus, &kA}, kC1, nullptr, true},
  };
  const Plan& plan = kPlan[part];
  XmPattern p = synth::EmptyPattern(kChannels);
  for (int bar = 0; bar < 4; ++bar) {
    const int row = bar * 16;
    Pads(p, row, 16, *plan.chords[bar], 18, bar > 0 ? plan.chords[bar - 1] : nullptr);
    if (plan.drums) {
      DriveBass(p, row, *plan.chords[bar]);
      Beat(p, row, true, bar == 3);
    } else {
      WriteLine(p, kChannels, kBassChannel, row, kBass, 44, Len(plan.chords[bar]->root, 16));
      if (bar >= 2) Beat(p, row, false, false);
    }
  }
  if (part == 0 || part == 4) Hit(p, 0, kSoundtrackHatChannel, kCrash, 40);
  if (part == 7) {  // a snare run leads back to the top of the theme
    for (int r : {56, 58, 60, 61, 62, 63}) Hit(p, r, kSoundtrackDrumChannel, kSnare, 30 + (r - 56) * 4);
  }
  if (plan.lead)
    WriteLine(p, kChannels, kLeadChannel, 0, kLead, 44, plan.lead);
  else
    WriteLine(p, kChannels, kLeadChannel, 0, kLead, 0, "-:64");  // the last note before it stops
  if (plan.bells)
    Bells(p, 0, plan.bells, plan.lead ? 22 : 36);
  else if (plan.lead)
    synth::WriteEcho(p, kChannels, kLeadChannel, kExtraChannel, 3, 35, 44);
  return p;
}

}  // namespace

XmModule ComposeSoundtrack() {
  XmModule m;
  m.name = "soundtrack";
  m.channels = kChannels;
  // 6 ticks at 135 BPM: 111 ms a row, so a 100 fps frame loop sees every row; never changed in the song.
  m.speed = 6;
  m.bpm = 135;
  m.restartPosition = kSoundtrackThemeOrder;
  m.instruments = {synth::KickInstrument(), synth::SnareInstrument(), synth::HatInstrument(),
                   synth::CrashInstrument(), synth::BassInstrument(),  synth::PadInstrument(),
                   synth::LeadInstrument(),  synth::BellInstrument()};
  for (int order = 0; order < kSoundtrackBreakOrder; ++order) m.patterns.push_back(Opening(order));
  m.patterns.push_back(Break());
  for (int part = 0; part < 8; ++part) m.patterns.push_back(Theme(part));
  for (size_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(static_cast<uint8_t>(i));
  synth::ScaleVolumes(m, 150);
  return m;
}
