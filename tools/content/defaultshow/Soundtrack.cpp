// soundtrack.xm: the rose's calm opening in D major, the drum break, and the scroller's song: the main
// theme and its variations, a bridge, breakdowns and builds, key changes to E and F and the way home.
#include <array>
#include <string>
#include <vector>

#include "tools/content/defaultshow/MusicModules.h"
#include "tools/content/writers/SynthInstruments.h"
#include "tools/content/writers/SynthScore.h"

namespace {

using synth::WriteLine;

constexpr int kChannels = 10;
// Instruments, numbered from 1 as the patterns name them.
constexpr uint8_t kKick = 1, kSnare = 2, kHat = 3, kCrash = 4, kBass = 5, kPad = 6, kLead = 7, kBell = 8,
                  kReed = 9, kPluck = 10;
// Channels besides the two drum channels of the header: bass, three pad voices, the lead, its echo (or
// the bells), the plucked arpeggios and a second voice (a counter-melody or the lead doubled).
constexpr int kBassChannel = 2, kPadChannel = 3, kLeadChannel = 6, kExtraChannel = 7, kArpChannel = 8,
              kSecondChannel = 9;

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
// Chords of the bridges, the second of which leaves E major for F, and of the turn back to D.
constexpr Chord kCsm = {{"E3", "G#3", "C#4"}, "C#2", "G#1"};
constexpr Chord kE = {{"E3", "G#3", "B3"}, "E2", "B1"};
constexpr Chord kB = {{"D#3", "F#3", "B3"}, "B1", "F#2"};
constexpr Chord kC = {{"E3", "G3", "C4"}, "C2", "G1"};
constexpr Chord kC7 = {{"E3", "G3", "Bb3"}, "C2", "G1"};
constexpr Chord kBb = {{"F3", "Bb3", "D4"}, "Bb1", "F2"};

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

// The main theme's melodies, four bars each, written in D major.
constexpr const char* kA1 = "F#5:6 E5:2 D5:4 E5:4 C#5:6 D5:2 E5:8 D5:6 C#5:2 B4:4 D5:4 B4:12 -:4";
constexpr const char* kA2 = "A5:6 F#5:2 D5:4 F#5:4 E5:6 C#5:2 A4:8 B4:4 C#5:4 D5:4 F#5:4 G5:8 F#5:4 E5:4";
constexpr const char* kA2End = "A5:6 F#5:2 D5:4 F#5:4 E5:6 C#5:2 A4:8 B4:4 C#5:4 D5:4 F#5:4 G5:4 F#5:4 E5:4 D5:4";
constexpr const char* kB1 = "D5:4 G5:4 B5:8 A5:4 E5:4 C#5:8 C#5:4 F#5:4 A5:8 F#5:12 -:4";
constexpr const char* kC1 = "E5:4 G5:4 B5:4 G5:4 D5:4 G5:4 B5:4 D6:4 D6:8 B5:4 A5:4 C#6:6 B5:2 A5:4 -:4";
constexpr const char* kBellsA = "A4:4 D5:4 F#5:4 A5:4 A4:4 C#5:4 E5:4 A5:4 B4:4 D5:4 F#5:4 B5:4 B4:4 D5:4 G5:4 B5:4";
// Variations: the same bars with a pushed, syncopated rhythm and a higher climb.
constexpr const char* kA1Var = "F#5:3 F#5:3 E5:2 D5:4 A5:4 C#5:6 D5:2 E5:4 A4:4 D5:6 C#5:2 B4:4 F#5:4 D5:8 B4:4 -:4";
constexpr const char* kA2Var = "A5:4 B5:2 A5:2 F#5:4 D5:4 E5:6 F#5:2 E5:4 C#5:4 B4:4 D5:4 F#5:4 B5:4 A5:6 G5:2 F#5:4 E5:4";
constexpr const char* kB1Var = "D5:4 G5:4 B5:4 D6:4 C#6:4 A5:4 E5:8 F#5:4 A5:4 C#6:4 E6:4 D6:12 -:4";
constexpr const char* kC1Var = "E5:4 G5:4 B5:4 E6:4 D6:4 B5:4 G5:4 B5:4 A5:8 B5:4 C#6:4 E6:6 D6:2 C#6:4 -:4";
// A second theme, over Bm G D A and G A D Bm.
constexpr const char* kD1 = "F#5:4 B5:4 A5:4 F#5:4 G5:6 F#5:2 E5:4 D5:4 F#5:6 E5:2 D5:4 A4:4 E5:12 -:4";
constexpr const char* kD2 = "B4:4 D5:4 G5:4 B5:4 A5:6 G5:2 F#5:4 E5:4 F#5:4 A5:4 D6:8 B5:12 -:4";
// The bridge in B minor.
constexpr const char* kBridge1 = "B4:8 C#5:4 D5:4 C#5:8 A4:8 B4:4 D5:4 G5:6 F#5:2 F#5:12 -:4";
constexpr const char* kBridge2 = "G5:8 F#5:4 E5:4 F#5:8 D5:4 B4:4 D5:6 E5:2 D5:4 B4:4 C#5:12 -:4";
constexpr const char* kBridge3 = "D5:4 F#5:4 B5:8 B5:4 A5:4 G5:8 F#5:6 E5:2 D5:4 A4:4 C#5:8 E5:8";
constexpr const char* kBridge4 = "D5:8 B4:4 D5:4 E5:8 C#5:4 E5:4 F#5:16 .:12 -:4";
// Held counter-melodies, one note a bar.
constexpr const char* kHoldA = "A5:16 C#6:16 B5:16 D6:16";   // over D A Bm G
constexpr const char* kHoldB = "D6:16 B5:16 A5:16 C#6:16";   // over Bm G D A
constexpr const char* kHoldC = "B5:16 C#6:16 A5:16 F#5:16";  // over G A F#m Bm
constexpr const char* kHoldD = "B5:16 C#6:16 D6:16 D6:16";   // over G A D Bm

enum class Drums {
  kNone,
  kHats,   // hats on the eighths only
  kFull,   // the main beat
  kDrive,  // pushed kicks, sixteenth hats
  kHalf,   // half time: kick on one, snare on three
  kFloor,  // a kick on every beat, open off-beat hats
  kBuild,  // a rising snare roll over the four bars
};
enum class Bass { kHeld, kDrive, kPulse, kWalk };

// One pattern of the scroller's song: four bars of chords and what plays over them, in D major,
// moved up `key` semitones as a whole.
using Chords = std::array<const Chord*, 4>;  // one a bar

struct Section {
  Chords chords;
  int key = 0;
  const char* lead = nullptr;  // the lead channel's line; nullptr: it rests
  uint8_t leadInstrument = kLead;
  int leadVolume = 44;
  const char* second = nullptr;  // a second voice: a counter-melody, or the lead doubled
  uint8_t secondInstrument = kReed;
  int secondShift = 0;  // semitones, e.g. -12 to double the lead an octave below
  int secondVolume = 36;
  const char* bells = nullptr;  // nullptr: the lead's echo
  Drums drums = Drums::kFull;
  Bass bass = Bass::kDrive;
  bool arpeggio = false;  // plucked eighths over the chords
  bool crash = false;     // a crash on the first beat: a new section starts
  bool fill = false;      // a snare run into the next section
  int padVolume = 18;
};

// A plucked arpeggio over one bar: the chord an octave above the pads, up and back, in eighths.
void Arpeggio(XmPattern& p, int row, const Chord& c) {
  uint8_t tones[4];
  for (int v = 0; v < 3; ++v) tones[v] = static_cast<uint8_t>(synth::NoteNumber(c.voices[v]) + 12);
  tones[3] = static_cast<uint8_t>(tones[0] + 12);
  const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
  for (int i = 0; i < 8; ++i)
    synth::Cell(p, kChannels, row + 2 * i, kArpChannel) =
        XmNote{tones[order[i]], kPluck, static_cast<uint8_t>(0x10 + (i == 0 ? 24 : 18)), 0, 0};
}

void BassBar(XmPattern& p, int row, const Chord& c, Bass style) {
  const uint8_t root = synth::NoteNumber(c.root);
  auto put = [&](int r, int shift, int volume) {
    synth::Cell(p, kChannels, row + r, kBassChannel) =
        XmNote{static_cast<uint8_t>(root + shift), kBass, static_cast<uint8_t>(0x10 + volume), 0, 0};
  };
  switch (style) {
    case Bass::kHeld:
      put(0, 0, 44);
      break;
    case Bass::kDrive:
      DriveBass(p, row, c);
      break;
    case Bass::kPulse:  // eighths, the octave on the off-beats
      for (int i = 0; i < 8; ++i) put(2 * i, i % 2 ? 12 : 0, i % 2 ? 34 : 42);
      break;
    case Bass::kWalk:  // root, fifth, octave, fifth on the beats
      for (int i = 0; i < 4; ++i) put(4 * i, i == 2 ? 12 : i == 0 ? 0 : 7, i == 0 ? 48 : 40);
      break;
  }
}

void DrumBar(XmPattern& p, int row, int bar, Drums style) {
  const int drum = kSoundtrackDrumChannel, hats = kSoundtrackHatChannel;
  switch (style) {
    case Drums::kNone:
      break;
    case Drums::kHats:
      Beat(p, row, false, false);
      break;
    case Drums::kFull:
      Beat(p, row, true, bar == 3);
      break;
    case Drums::kDrive:
      Hit(p, row, drum, kKick, 60);
      Hit(p, row + 4, drum, kSnare, 46);
      Hit(p, row + 6, drum, kKick, 44);
      Hit(p, row + 8, drum, kKick, 56);
      Hit(p, row + 12, drum, kSnare, 48);
      if (bar % 2 == 1) Hit(p, row + 15, drum, kSnare, 26);
      for (int r = 0; r < 16; ++r) Hit(p, row + r, hats, kHat, r % 4 == 2 ? 26 : (r % 2 ? 10 : 16));
      break;
    case Drums::kHalf:
      Hit(p, row, drum, kKick, 58);
      if (bar % 2 == 1) Hit(p, row + 10, drum, kKick, 42);
      Hit(p, row + 8, drum, kSnare, 50);
      for (int r = 0; r < 16; r += 4) Hit(p, row + r, hats, kHat, r == 0 ? 24 : 18);
      break;
    case Drums::kFloor:
      for (int r = 0; r < 16; r += 4) Hit(p, row + r, drum, kKick, r == 0 ? 60 : 52);
      for (int r = 2; r < 16; r += 4) Hit(p, row + r, hats, kHat, 34);
      Hit(p, row + 4, drum, kSnare, 44);  // over the kick: the later note takes the channel
      Hit(p, row + 12, drum, kSnare, 46);
      break;
    case Drums::kBuild: {
      // Snare strokes closer and louder bar by bar: quarters, eighths, eighths, sixteenths.
      const int step = bar == 0 ? 4 : bar == 3 ? 1 : 2;
      for (int r = 0; r < 16; r += step) {
        const int volume = 18 + bar * 9 + r * (bar + 1) / 4;
        if (r % 4 == 0 && bar < 3)
          Hit(p, row + r, drum, kKick, 50);
        else
          Hit(p, row + r, drum, kSnare, volume > 62 ? 62 : volume);
      }
      for (int r = 0; r < 16; r += bar < 2 ? 2 : 1) Hit(p, row + r, hats, kHat, 12 + bar * 3);
      break;
    }
  }
}

// Silences a channel from the start of the pattern: what it held in the pattern before lets go.
void Release(XmPattern& p, int channel) { synth::Cell(p, kChannels, 0, channel) = XmNote{synth::kKeyOff, 0, 0, 0, 0}; }

XmPattern Arrange(const Section& s) {
  XmPattern p = synth::EmptyPattern(kChannels);
  for (int bar = 0; bar < 4; ++bar) {
    const int row = bar * 16;
    const Chord& c = *s.chords[bar];
    Pads(p, row, 16, c, s.padVolume, bar > 0 ? s.chords[bar - 1] : nullptr);
    BassBar(p, row, c, s.bass);
    DrumBar(p, row, bar, s.drums);
    if (s.arpeggio) Arpeggio(p, row, c);
  }
  if (!s.arpeggio) Release(p, kArpChannel);
  if (s.lead)
    WriteLine(p, kChannels, kLeadChannel, 0, s.leadInstrument, s.leadVolume, s.lead);
  else
    Release(p, kLeadChannel);
  if (s.second) {
    WriteLine(p, kChannels, kSecondChannel, 0, s.secondInstrument, s.secondVolume, s.second);
    synth::Transpose(p, kChannels, kSecondChannel, s.secondShift);
  } else {
    Release(p, kSecondChannel);
  }
  if (s.bells)
    Bells(p, 0, s.bells, s.lead ? 22 : 34);
  else if (s.lead)
    synth::WriteEcho(p, kChannels, kLeadChannel, kExtraChannel, 3, 35, static_cast<uint8_t>(s.leadVolume));
  else
    Release(p, kExtraChannel);
  if (s.crash) Hit(p, 0, kSoundtrackHatChannel, kCrash, 40);
  if (s.fill) {
    for (int r : {56, 58, 60, 61, 62, 63}) Hit(p, r, kSoundtrackDrumChannel, kSnare, 30 + (r - 56) * 4);
  }
  for (int channel = kBassChannel; channel < kChannels; ++channel) synth::Transpose(p, kChannels, channel, s.key);
  return p;
}

// Orders 10 to 17: the main theme as the scroller first hears it, four rows a beat, one chord a bar.
XmPattern Theme(int part) {
  struct Plan {
    const Chord* chords[4];
    const char* lead;   // nullptr: no lead
    const char* bells;  // nullptr: the lead's echo
    bool drums;
  };
  static const Plan kPlan[8] = {
      {{&kD, &kA, &kBm, &kG}, kA1, nullptr, true},
      {{&kD, &kA, &kBm, &kG}, kA2, nullptr, true},
      {{&kG, &kA, &kFsm, &kBm}, kB1, nullptr, true},
      {{&kEm, &kG, &kAsus, &kA}, kC1, nullptr, true},
      {{&kD, &kA, &kBm, &kG}, kA1, kBellsA, true},
      {{&kD, &kA, &kBm, &kG}, kA2End, nullptr, true},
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
  if (part == 7) {  // a snare run leads on to the variations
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
  if (part == 0) {  // the song's last notes let go when it starts over
    Release(p, kArpChannel);
    Release(p, kSecondChannel);
  }
  return p;
}

// Orders 18 on, a pattern each: the song develops through about eight and a half minutes before it
// starts over at order 10. No stretch of it repeats an earlier one.
std::vector<Section> Song() {
  const Chords kHome = {&kD, &kA, &kBm, &kG};
  const Chords kRise = {&kG, &kA, &kFsm, &kBm};
  const Chords kTurn = {&kEm, &kG, &kAsus, &kA};
  const Chords kSecond1 = {&kBm, &kG, &kD, &kA};
  const Chords kSecond2 = {&kG, &kA, &kD, &kBm};
  std::vector<Section> song;
  auto add = [&](const Section& s) { song.push_back(s); };

  // The theme again, pushed along: syncopated variations, the reed taking the tune, plucked arpeggios.
  add({.chords = kHome, .lead = kA1Var, .drums = Drums::kDrive, .arpeggio = true, .crash = true});
  add({.chords = kHome, .lead = kA2Var, .drums = Drums::kDrive, .arpeggio = true});
  add({.chords = kRise, .lead = kB1, .second = kB1, .secondShift = -12, .bass = Bass::kWalk});
  add({.chords = kTurn, .lead = kC1Var, .fill = true});
  add({.chords = kHome, .lead = kA1, .leadInstrument = kReed, .bells = kBellsA, .crash = true});
  add({.chords = kHome, .lead = kA2End, .leadInstrument = kReed, .second = kHoldA, .secondInstrument = kLead, .secondVolume = 28, .fill = true});

  // The bridge in B minor: half time, the reed over plucked chords.
  const Chords kBridgeChords[4] = {
      {&kBm, &kFsm, &kG, &kD}, {&kEm, &kBm, &kG, &kA}, {&kBm, &kG, &kD, &kA}, {&kG, &kA, &kBm, &kBm}};
  const char* kBridgeLines[4] = {kBridge1, kBridge2, kBridge3, kBridge4};
  for (int i = 0; i < 4; ++i) {
    Section s{.chords = kBridgeChords[i], .lead = kBridgeLines[i], .leadInstrument = kReed, .drums = Drums::kHalf,
              .bass = Bass::kHeld, .arpeggio = true, .crash = i == 0};
    if (i == 2) {  // the flute holds a line above
      s.second = kHoldB;
      s.secondInstrument = kLead;
      s.secondVolume = 26;
    }
    add(s);
  }

  // Breakdown: the drums drop out, bells and plucks remember the theme; then a build.
  add({.chords = kHome, .bells = "F#5:8 E5:8 C#5:8 E5:8 D5:8 B4:8 B4:16", .drums = Drums::kNone, .bass = Bass::kHeld, .arpeggio = true, .padVolume = 20});
  add({.chords = kRise, .bells = "D5:8 B5:8 A5:8 C#5:8 A5:8 F#5:8 F#5:16", .drums = Drums::kNone, .bass = Bass::kHeld, .arpeggio = true, .padVolume = 20});
  add({.chords = kTurn, .bells = "E5:8 G5:8 B5:8 D6:8 D6:8 B5:8 A5:16", .drums = Drums::kHats, .bass = Bass::kHeld, .arpeggio = true, .padVolume = 20});
  add({.chords = kHome, .lead = "F#5:12 E5:4 D5:16 C#5:12 D5:4 B4:16", .leadVolume = 36, .drums = Drums::kHats, .bass = Bass::kPulse, .arpeggio = true});
  add({.chords = kTurn, .second = "E5:16 G5:16 A5:16 C#6:16", .drums = Drums::kBuild, .bass = Bass::kPulse, .arpeggio = true});
  add({.chords = {&kBm, &kG, &kAsus, &kA}, .lead = "B5:16 D6:16 E6:16 .:12 -:4", .second = "F#5:16 G5:16 A5:16 .:16", .drums = Drums::kBuild, .bass = Bass::kPulse, .arpeggio = true});

  // Up a tone to E major: the reed leads the theme, the flute answers; then the second theme.
  add({.chords = kHome, .key = 2, .lead = kA1, .leadInstrument = kReed, .second = kHoldA, .secondInstrument = kLead, .secondVolume = 26, .crash = true});
  add({.chords = kHome, .key = 2, .lead = kA2, .leadInstrument = kReed, .arpeggio = true});
  add({.chords = kRise, .key = 2, .lead = kB1, .leadInstrument = kReed, .bass = Bass::kWalk, .arpeggio = true});
  add({.chords = kTurn, .key = 2, .lead = kC1, .leadInstrument = kReed, .fill = true});
  add({.chords = kSecond1, .key = 2, .lead = kD1, .second = kD1, .secondShift = -12, .drums = Drums::kDrive, .bass = Bass::kPulse, .crash = true});
  add({.chords = kSecond2, .key = 2, .lead = kD2, .second = kD2, .secondShift = -12, .drums = Drums::kDrive, .arpeggio = true});
  add({.chords = kHome, .key = 2, .lead = kA1Var, .leadInstrument = kReed, .bells = kBellsA});
  add({.chords = kTurn, .key = 2, .lead = kC1Var, .leadInstrument = kReed, .fill = true});

  // Call and response: the flute asks, the reed answers, over four on the floor.
  add({.chords = kHome, .key = 2, .lead = "F#5:4 A5:4 D6:4 C#6:4 -:16 B5:4 A5:4 F#5:4 D5:4 -:16", .second = "-:16 E5:4 C#5:4 A4:8 -:16 D5:4 B4:4 G4:8", .secondVolume = 40, .drums = Drums::kFloor, .bass = Bass::kPulse, .crash = true});
  add({.chords = kRise, .key = 2, .lead = "D6:4 B5:4 G5:4 B5:4 -:16 C#6:4 A5:4 F#5:4 A5:4 -:16", .second = "-:16 E5:4 C#5:4 E5:8 -:16 F#5:4 D5:4 B4:8", .secondVolume = 40, .drums = Drums::kFloor, .bass = Bass::kPulse});
  add({.chords = kTurn, .key = 2, .lead = "B5:4 G5:4 E5:4 G5:4 -:16 A5:4 C#6:4 E6:8 -:16", .second = "-:16 D5:4 B4:4 G4:8 -:16 C#5:4 E5:4 A5:8", .secondVolume = 40, .drums = Drums::kFloor, .bass = Bass::kPulse, .arpeggio = true});
  add({.chords = kHome, .key = 2, .lead = kA2Var, .second = kA2Var, .secondShift = -12, .drums = Drums::kFloor});
  add({.chords = kSecond1, .key = 2, .lead = kD1, .leadInstrument = kReed, .second = kHoldB, .secondInstrument = kLead, .secondVolume = 28, .drums = Drums::kFloor, .bass = Bass::kWalk, .arpeggio = true});
  add({.chords = kSecond2, .key = 2, .lead = kD2, .leadInstrument = kReed, .second = kHoldD, .secondInstrument = kLead, .secondVolume = 28, .drums = Drums::kFloor, .bass = Bass::kWalk, .arpeggio = true, .fill = true});

  // The second bridge leaves E major through C and C7 for F.
  add({.chords = {&kCsm, &kA, &kE, &kB}, .lead = "C#5:8 E5:4 G#5:4 A5:8 E5:8 G#5:6 F#5:2 E5:4 B4:4 D#5:12 -:4", .drums = Drums::kHalf, .bass = Bass::kHeld, .arpeggio = true, .crash = true});
  add({.chords = {&kCsm, &kA, &kC, &kC7}, .lead = "E5:8 G#5:4 C#6:4 C#6:8 A5:8 G5:6 E5:2 C5:4 E5:4 G5:8 Bb5:8", .second = "G#4:16 A4:16 G4:16 .:8 E4:8", .drums = Drums::kHalf, .bass = Bass::kHeld, .arpeggio = true, .fill = true});

  // Second breakdown, in F: the theme at half speed, then a longer build.
  add({.chords = {&kD, &kD, &kA, &kA}, .key = 3, .lead = "F#5:12 E5:4 D5:8 E5:8 C#5:12 D5:4 E5:16", .drums = Drums::kNone, .bass = Bass::kHeld, .arpeggio = true, .padVolume = 20});
  add({.chords = {&kBm, &kBm, &kG, &kG}, .key = 3, .lead = "D5:12 C#5:4 B4:8 D5:8 B4:24 -:8", .drums = Drums::kHats, .bass = Bass::kHeld, .arpeggio = true, .padVolume = 20});
  add({.chords = kTurn, .key = 3, .second = "B4:16 D5:16 E5:16 C#5:16", .drums = Drums::kBuild, .bass = Bass::kPulse, .arpeggio = true});
  add({.chords = {&kBm, &kG, &kAsus, &kA}, .key = 3, .lead = "F#5:8 A5:8 B5:8 D6:8 E6:16 .:12 -:4", .second = "D5:16 B4:16 D5:16 C#5:16", .drums = Drums::kBuild, .bass = Bass::kPulse, .arpeggio = true});

  // The theme in F, at its fullest: the flute with the reed an octave below.
  add({.chords = kHome, .key = 3, .lead = kA1, .second = kA1, .secondShift = -12, .arpeggio = true, .crash = true});
  add({.chords = kHome, .key = 3, .lead = kA2, .second = kA2, .secondShift = -12, .arpeggio = true});
  add({.chords = kRise, .key = 3, .lead = kB1, .second = kB1, .secondShift = -12, .drums = Drums::kDrive});
  add({.chords = kTurn, .key = 3, .lead = kC1, .second = kC1, .secondShift = -12, .fill = true});
  add({.chords = kSecond1, .key = 3, .lead = kD1, .leadInstrument = kReed, .second = kHoldB, .secondInstrument = kLead, .secondVolume = 28, .drums = Drums::kDrive, .crash = true});
  add({.chords = kSecond2, .key = 3, .lead = kD2, .leadInstrument = kReed, .second = kHoldD, .secondInstrument = kLead, .secondVolume = 28, .drums = Drums::kDrive});
  add({.chords = kHome, .key = 3, .lead = kA2Var, .second = kA2Var, .secondShift = -12, .bells = kBellsA});
  add({.chords = kTurn, .key = 3, .lead = kC1Var, .second = kC1Var, .secondShift = -12, .fill = true});

  // Interlude: a walking groove, bells and a staccato reed, then Bb and C turn back towards D.
  add({.chords = {&kD, &kBm, &kG, &kA}, .key = 3, .bells = "A5:8 F#5:8 D5:16 B5:8 G5:8 E5:8 C#5:8", .drums = Drums::kFloor, .bass = Bass::kWalk, .arpeggio = true, .crash = true});
  add({.chords = {&kD, &kBm, &kG, &kA}, .key = 3, .lead = "D5:2 -:2 F#5:2 -:2 A5:4 F#5:4 B4:2 -:2 D5:2 -:2 F#5:4 D5:4 "
           "G4:2 -:2 B4:2 -:2 D5:4 B4:4 A4:2 -:2 C#5:2 -:2 E5:4 C#5:4", .leadInstrument = kReed, .drums = Drums::kFloor, .bass = Bass::kWalk, .arpeggio = true});
  add({.chords = kRise, .key = 3, .bells = kB1, .drums = Drums::kFloor, .bass = Bass::kWalk, .arpeggio = true});
  add({.chords = kTurn, .key = 3, .lead = "E5:4 G5:4 B5:8 D6:4 B5:4 G5:8 E6:8 C#6:8 A5:16", .drums = Drums::kFloor, .bass = Bass::kWalk});
  add({.chords = {&kBb, &kC, &kAsus, &kA}, .lead = "D5:8 F5:8 E5:8 G5:8 E5:8 D5:8 C#5:16", .second = "F4:16 G4:16 A4:16 .:16", .drums = Drums::kBuild, .bass = Bass::kPulse});

  // Home in D: everything together once more.
  add({.chords = kHome, .lead = kA1, .second = kHoldA, .secondInstrument = kLead, .secondVolume = 26, .bells = kBellsA, .arpeggio = true, .crash = true});
  add({.chords = kHome, .lead = kA2, .second = kA2, .secondShift = -12, .drums = Drums::kDrive, .arpeggio = true});
  add({.chords = kRise, .lead = kB1, .leadInstrument = kReed, .second = kHoldC, .secondInstrument = kLead, .secondVolume = 28});
  add({.chords = kRise, .lead = kB1Var, .second = kB1Var, .secondShift = -12, .arpeggio = true});
  add({.chords = kTurn, .lead = kC1Var, .second = kC1Var, .secondShift = -12, .fill = true});
  add({.chords = kSecond1, .lead = kD1, .second = kD1, .secondShift = -12, .drums = Drums::kDrive, .crash = true});
  add({.chords = kSecond2, .lead = kD2, .second = kD2, .secondShift = -12, .drums = Drums::kDrive, .arpeggio = true});
  add({.chords = kHome, .lead = kA1Var, .leadInstrument = kReed, .second = kHoldA, .secondInstrument = kLead, .secondVolume = 28, .arpeggio = true});
  add({.chords = kTurn, .lead = kC1, .fill = true});

  // Coda: the beat thins out, the tune passes to the bells and the song comes to rest on D.
  add({.chords = kHome, .lead = kA2, .leadInstrument = kReed, .leadVolume = 34, .drums = Drums::kHats, .bass = Bass::kHeld, .arpeggio = true, .crash = true});
  add({.chords = kHome, .bells = kA1, .drums = Drums::kHats, .bass = Bass::kHeld, .arpeggio = true});
  add({.chords = kRise, .lead = kB1, .leadInstrument = kReed, .leadVolume = 34, .drums = Drums::kHats, .bass = Bass::kHeld, .arpeggio = true});
  add({.chords = kTurn, .lead = "E5:8 G5:8 B5:16 A5:8 D5:8 C#5:16", .leadVolume = 36, .drums = Drums::kNone, .bass = Bass::kHeld, .arpeggio = true});
  add({.chords = {&kD, &kD, &kD, &kD}, .lead = "D5:32 .:24 -:8", .leadVolume = 36, .bells = "A4:4 D5:4 F#5:4 A5:4 D6:16 -:32", .drums = Drums::kNone, .bass = Bass::kHeld});
  return song;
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
                   synth::LeadInstrument(),  synth::BellInstrument(),  synth::ReedInstrument(),
                   synth::PluckInstrument()};
  for (int order = 0; order < kSoundtrackBreakOrder; ++order) m.patterns.push_back(Opening(order));
  m.patterns.push_back(Break());
  for (int part = 0; part < 8; ++part) m.patterns.push_back(Theme(part));
  for (const Section& section : Song()) m.patterns.push_back(Arrange(section));
  for (size_t i = 0; i < m.patterns.size(); ++i) m.orders.push_back(static_cast<uint8_t>(i));
  synth::ScaleVolumes(m, 150);
  return m;
}
