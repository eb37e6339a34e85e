// The default show's two modules: they load cleanly, the break sits on the beat rows, timing and loops
// hold, and each plays longer than its scene at 60 frames a second without repeating itself.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "tools/content/defaultshow/GreetingText.h"
#include "tools/content/defaultshow/MusicModules.h"
#include "tools/content/writers/SynthInstruments.h"
#include "tools/content/writers/SynthScore.h"
#include "tools/content/writers/SynthWaves.h"
#include "tools/content/writers/XmWriter.h"

namespace {

constexpr int kRate = 44100;
constexpr int kStep = 441;  // 10 ms, one frame at 100 fps

const std::vector<uint8_t>& SoundtrackBytes() {
  static const std::vector<uint8_t> bytes = WriteXm(ComposeSoundtrack());
  return bytes;
}
const std::vector<uint8_t>& FinaleBytes() {
  static const std::vector<uint8_t> bytes = WriteXm(ComposeFinale());
  return bytes;
}

struct Loaded {
  std::ostringstream log;
  std::unique_ptr<openmpt::module> mod;
};
std::unique_ptr<Loaded> Load(const std::vector<uint8_t>& bytes) {
  auto l = std::make_unique<Loaded>();
  l->mod = std::make_unique<openmpt::module>(bytes, l->log);
  l->mod->set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
  l->mod->ctl_set_integer("dither", 0);
  return l;
}

bool Mentions(const std::string& log, const char* word) {
  std::string lower = log;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(word) != std::string::npos;
}

int Note(openmpt::module& mod, int pattern, int row, int channel) {
  return mod.get_pattern_row_channel_command(pattern, row, channel, openmpt::module::command_note);
}

// A position of the song as the frame loop sees it, and when it was first heard.
struct RowSpan {
  int order, row;
  double start, length;  // seconds
};

// Steps through the song in 10 ms pieces for `seconds` and lists the rows in the order they were seen.
std::vector<RowSpan> Walk(openmpt::module& mod, double seconds, int16_t* peak = nullptr) {
  std::vector<RowSpan> spans;
  std::vector<int16_t> buf(2 * kStep);
  const int steps = static_cast<int>(seconds * kRate / kStep);
  for (int i = 0; i < steps; ++i) {
    mod.read_interleaved_stereo(kRate, kStep, buf.data());
    if (peak)
      for (int16_t s : buf) *peak = std::max<int16_t>(*peak, static_cast<int16_t>(std::abs(s)));
    const double now = (i + 1) * static_cast<double>(kStep) / kRate;
    const int order = mod.get_current_order(), row = mod.get_current_row();
    if (spans.empty() || spans.back().order != order || spans.back().row != row)
      spans.push_back({order, row, now, 0.0});
    spans.back().length = now - spans.back().start + static_cast<double>(kStep) / kRate;
  }
  return spans;
}

TEST(MusicModules, BothLoadWithoutComplaint) {
  for (const auto* bytes : {&SoundtrackBytes(), &FinaleBytes()}) {
    ASSERT_FALSE(bytes->empty());
    auto l = Load(*bytes);
    EXPECT_FALSE(Mentions(l->log.str(), "warning")) << l->log.str();
    EXPECT_FALSE(Mentions(l->log.str(), "error")) << l->log.str();
    EXPECT_EQ(l->mod->get_metadata("type"), "xm");
    EXPECT_GE(l->mod->get_num_instruments(), 4);
  }
}

TEST(MusicModules, SoundtrackShape) {
  auto l = Load(SoundtrackBytes());
  openmpt::module& mod = *l->mod;
  EXPECT_GE(mod.get_num_orders(), 11);
  EXPECT_EQ(mod.get_num_channels(), 10);
  EXPECT_EQ(mod.get_num_patterns(), static_cast<int>(ComposeSoundtrack().patterns.size()));
  EXPECT_EQ(SoundtrackBytes()[66], kSoundtrackThemeOrder);  // restart position
  EXPECT_EQ(SoundtrackBytes()[67], 0);
  // Both sample depths are in use.
  bool eight = false, sixteen = false;
  for (const XmInstrument& ins : ComposeSoundtrack().instruments)
    for (const XmSample& s : ins.samples) (s.sixteenBit ? sixteen : eight) = true;
  EXPECT_TRUE(eight && sixteen);
}

TEST(MusicModules, BreakHitsExactlyTheBeatRows) {
  auto l = Load(SoundtrackBytes());
  openmpt::module& mod = *l->mod;
  const int pattern = mod.get_order_pattern(kSoundtrackBreakOrder);
  ASSERT_EQ(mod.get_pattern_num_rows(pattern), 64);
  const std::set<int> beats(std::begin(kSoundtrackBeatRows), std::end(kSoundtrackBeatRows));
  for (int row = 0; row < 64; ++row) {
    const int note = Note(mod, pattern, row, kSoundtrackDrumChannel);
    if (beats.count(row)) {
      EXPECT_GT(note, 0) << "row " << row;
      EXPECT_LT(note, 120) << "row " << row;  // a note, not a key off
      EXPECT_GT(mod.get_pattern_row_channel_command(pattern, row, kSoundtrackDrumChannel,
                                                    openmpt::module::command_instrument),
                0);
    } else {
      EXPECT_EQ(note, 0) << "row " << row;
    }
    EXPECT_EQ(Note(mod, pattern, row, kSoundtrackHatChannel), 0) << "row " << row;
  }
  // The theme that follows has a beat of its own on the drum channel.
  const int theme = mod.get_order_pattern(kSoundtrackThemeOrder);
  EXPECT_GT(Note(mod, theme, 0, kSoundtrackDrumChannel), 0);
}

TEST(MusicModules, NoSpeedOrTempoChangesAnywhere) {
  for (const XmModule& m : {ComposeSoundtrack(), ComposeFinale()})
    for (const XmPattern& p : m.patterns)
      for (const XmNote& n : p.cells) {
        EXPECT_NE(n.effect, 0x0F);  // speed / BPM
        EXPECT_NE(n.effect, 0x0E);  // pattern delays and the like
      }
}

TEST(MusicModules, SoundtrackTimingAsTheGreetingSeesIt) {
  auto l = Load(SoundtrackBytes());
  int16_t peak = 0;
  const std::vector<RowSpan> spans = Walk(*l->mod, 80.0, &peak);
  const auto breakStart = std::find_if(spans.begin(), spans.end(),
                                       [](const RowSpan& s) { return s.order == kSoundtrackBreakOrder; });
  ASSERT_NE(breakStart, spans.end());
  EXPECT_GT(breakStart->start, 50.0);
  EXPECT_LT(breakStart->start, 70.0);
  // Every row of the break is seen, in order, and lasts well over one frame.
  int expectedRow = 0;
  for (auto it = breakStart; it != spans.end() && it->order == kSoundtrackBreakOrder; ++it) {
    EXPECT_EQ(it->row, expectedRow++);
    EXPECT_GE(it->length, 0.015) << "row " << it->row;
  }
  EXPECT_EQ(expectedRow, 64);
  const auto themeStart = breakStart + 64;
  ASSERT_LT(themeStart, spans.end());
  EXPECT_EQ(themeStart->order, kSoundtrackThemeOrder);
  EXPECT_EQ(themeStart->row, 0);
  EXPECT_GT(peak, 4000);   // audible
  EXPECT_LT(peak, 32767);  // and never clipped
}

bool SameNote(const XmNote& a, const XmNote& b) {
  return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume && a.effect == b.effect &&
         a.param == b.param;
}
bool SamePattern(const XmPattern& a, const XmPattern& b) {
  return a.rows == b.rows && std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), b.cells.end(), SameNote);
}

// The longest run of consecutive orders whose patterns sound note for note like an earlier run, in orders.
int LongestRepeatedRun(const XmModule& m) {
  const int n = static_cast<int>(m.orders.size());
  int longest = 0;
  for (int later = 1; later < n; ++later)
    for (int earlier = 0; earlier < later; ++earlier) {
      int run = 0;
      while (later + run < n &&
             SamePattern(m.patterns[m.orders[earlier + run]], m.patterns[m.orders[later + run]]))
        ++run;
      longest = std::max(longest, run);
    }
  return longest;
}

TEST(MusicModules, RepeatedRunsAreFoundInAnOrderList) {
  XmModule m;
  m.channels = 2;
  for (const char* note : {"C4", "D4", "E4"}) {
    m.patterns.push_back(synth::EmptyPattern(2, 4));
    synth::Cell(m.patterns.back(), 2, 0, 0) = XmNote{synth::NoteNumber(note), 1, 0, 0, 0};
  }
  m.patterns.push_back(m.patterns[1]);  // a copy under another number sounds the same
  const std::pair<std::vector<uint8_t>, int> cases[] = {
      {{0, 1, 2}, 0}, {{0, 1, 0, 1, 2}, 2}, {{0, 1, 2, 0, 3, 2}, 3}, {{1, 1, 1, 1}, 3}, {{2, 0, 1, 2, 1, 0}, 1},
  };
  for (const auto& [orders, run] : cases) {
    m.orders = orders;
    EXPECT_EQ(LongestRepeatedRun(m), run) << ::testing::PrintToString(orders);
  }
}

// At 60 frames a second the greeting's scroller part lasts about eight minutes: the song runs through
// all of it before it starts over at order 10, and no stretch of it repeats an earlier one for 30 s.
TEST(MusicModules, SoundtrackPlaysThroughTheGreetingWithoutRepeating) {
  const XmModule m = ComposeSoundtrack();
  auto l = Load(SoundtrackBytes());
  openmpt::module& mod = *l->mod;
  const double rowSeconds = 6 * 2.5 / 135;
  const double scrollerStart = kSoundtrackThemeOrder * 64 * rowSeconds;
  const std::string text = MakeGreetingText();
  const long scrollerFrames = MarkerFrame(static_cast<int>(text.find('&')) + 1) + kFadeOutFrames;
  EXPECT_GT(mod.get_duration_seconds(), scrollerStart + scrollerFrames / 60.0);
  EXPECT_LT(LongestRepeatedRun(m) * 64 * rowSeconds, 30.0);
  // Once through, it starts over where the scroller began.
  mod.set_repeat_count(-1);
  mod.set_position_seconds(mod.get_duration_seconds() - 1.0);
  const std::vector<RowSpan> spans = Walk(mod, 2.0);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().order, mod.get_num_orders() - 1);
  EXPECT_EQ(spans.back().order, kSoundtrackThemeOrder);
}

TEST(MusicModules, SoundtrackIsAudibleAndUnclippedThroughout) {
  auto l = Load(SoundtrackBytes());
  int16_t peak = 0;
  Walk(*l->mod, l->mod->get_duration_seconds(), &peak);
  EXPECT_GT(peak, 4000);
  EXPECT_LT(peak, 32767);
}

TEST(MusicModules, FinaleLoopsSeamlessly) {
  auto l = Load(FinaleBytes());
  openmpt::module& mod = *l->mod;
  const XmModule m = ComposeFinale();
  ASSERT_GE(m.restartPosition, 0);
  ASSERT_LT(static_cast<size_t>(m.restartPosition), m.orders.size());
  const double firstPass = mod.get_duration_seconds();
  // The farewell lasts 17,904 frames, about five minutes at 60 frames a second: the piece outlasts it
  // and never repeats itself for half a minute.
  EXPECT_GT(firstPass, 17904 / 60.0);
  EXPECT_LT(LongestRepeatedRun(m) * 64 * 6 * 2.5 / 90, 30.0);
  mod.set_repeat_count(-1);
  mod.set_position_seconds(firstPass - 1.0);
  int16_t peak = 0;
  const std::vector<RowSpan> spans = Walk(mod, 2.0, &peak);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.back().order, m.restartPosition);
  EXPECT_GT(peak, 1000);  // still sounding across the join
  EXPECT_LT(peak, 32767);
}

TEST(MusicModules, FinaleIsAudibleAndUnclipped) {
  auto l = Load(FinaleBytes());
  int16_t peak = 0;
  Walk(*l->mod, l->mod->get_duration_seconds(), &peak);
  EXPECT_GT(peak, 4000);
  EXPECT_LT(peak, 32767);
}

TEST(MusicModules, ComposedTheSameEveryTime) {
  EXPECT_EQ(WriteXm(ComposeSoundtrack()), SoundtrackBytes());
  EXPECT_EQ(WriteXm(ComposeFinale()), FinaleBytes());
  EXPECT_NE(SoundtrackBytes(), FinaleBytes());
}

TEST(Synth, OwnSineAndExpMatchTheLibrary) {
  double worstSine = 0.0, worstExp = 0.0;
  for (int i = -3000; i <= 3000; ++i) {
    const double turns = i / 997.0;
    worstSine = std::max(worstSine, std::fabs(synth::SineTurns(turns) - std::sin(6.283185307179586 * turns)));
    const double x = i / 100.0;
    worstExp = std::max(worstExp, std::fabs(synth::Exp(x) - std::exp(x)) / std::exp(x));
  }
  EXPECT_LT(worstSine, 1e-10);
  EXPECT_LT(worstExp, 1e-10);
}

TEST(Synth, NoteNames) {
  const std::pair<const char*, int> cases[] = {
      {"C0", 1}, {"C4", 49}, {"A4", 58}, {"F#3", 43}, {"Bb2", 35}, {"B7", 96}, {"Cb0", 0},
      {"C8", 0}, {"H2", 0},  {"C#", 0},  {"C44", 0}, {"", 0},      {"c4", 0},
  };
  for (const auto& [name, note] : cases) EXPECT_EQ(synth::NoteNumber(name), note) << name;
}

TEST(Synth, LinesOfNotesFillThePattern) {
  XmPattern p = synth::EmptyPattern(2, 16);
  EXPECT_EQ(synth::WriteLine(p, 2, 1, 2, 3, 40, "A4:4 .:2 -:2 C5:4@20 E5:8"), 22);
  auto at = [&](int row) { return synth::Cell(p, 2, row, 1); };
  EXPECT_EQ(at(2).note, 58);
  EXPECT_EQ(at(2).instrument, 3);
  EXPECT_EQ(at(2).volume, 0x10 + 40);
  EXPECT_EQ(at(6).note, 0);  // tie: nothing written
  EXPECT_EQ(at(8).note, synth::kKeyOff);
  EXPECT_EQ(at(8).instrument, 0);
  EXPECT_EQ(at(10).note, 61);
  EXPECT_EQ(at(10).volume, 0x10 + 20);
  EXPECT_EQ(at(14).note, 65);  // its end lies past row 15 and is dropped
  for (int row = 0; row < 16; ++row) EXPECT_EQ(synth::Cell(p, 2, row, 0).note, 0);
  for (const char* bad : {"A4", "A4:0", "Q4:2", "A4:2@", "A4:x"})
    EXPECT_EQ(synth::WriteLine(p, 2, 0, 0, 1, 40, bad), -1) << bad;
}

TEST(Synth, TransposeMovesNotesAndKeepsKeyOffs) {
  XmPattern p = synth::EmptyPattern(2, 8);
  synth::WriteLine(p, 2, 1, 0, 1, 40, "C4:2 -:2 B7:2 C0:2");
  synth::WriteLine(p, 2, 0, 0, 1, 40, "C4:8");
  synth::Transpose(p, 2, 1, 3);
  EXPECT_EQ(synth::Cell(p, 2, 0, 1).note, synth::NoteNumber("Eb4"));
  EXPECT_EQ(synth::Cell(p, 2, 2, 1).note, synth::kKeyOff);
  EXPECT_EQ(synth::Cell(p, 2, 4, 1).note, synth::NoteNumber("B7"));  // would leave the range: stays
  EXPECT_EQ(synth::Cell(p, 2, 6, 1).note, synth::NoteNumber("D#0"));
  EXPECT_EQ(synth::Cell(p, 2, 0, 0).note, synth::NoteNumber("C4"));  // other channels untouched
  synth::Transpose(p, 2, 1, -12);
  EXPECT_EQ(synth::Cell(p, 2, 0, 1).note, synth::NoteNumber("Eb3"));
  EXPECT_EQ(synth::Cell(p, 2, 6, 1).note, synth::NoteNumber("D#0"));  // below C-0: stays
}

TEST(Synth, EchoAndLoudness) {
  XmModule m;
  m.channels = 2;
  m.patterns.push_back(synth::EmptyPattern(2, 8));
  XmPattern& p = m.patterns[0];
  synth::WriteLine(p, 2, 0, 0, 1, 40, "A4:2 -:2 C5:2@60 D5:2");
  synth::WriteEcho(p, 2, 0, 1, 3, 50, 40);
  EXPECT_EQ(synth::Cell(p, 2, 3, 1).note, 58);
  EXPECT_EQ(synth::Cell(p, 2, 3, 1).volume, 0x10 + 20);
  EXPECT_EQ(synth::Cell(p, 2, 5, 1).note, synth::kKeyOff);
  EXPECT_EQ(synth::Cell(p, 2, 7, 1).volume, 0x10 + 30);
  EXPECT_EQ(synth::Cell(p, 2, 0, 1).note, 0);  // the D5 would fall past the end: dropped
  synth::ScaleVolumes(m, 150);
  EXPECT_EQ(synth::Cell(p, 2, 0, 0).volume, 0x10 + 60);
  EXPECT_EQ(synth::Cell(p, 2, 4, 0).volume, 0x10 + 64);  // capped
  EXPECT_EQ(synth::Cell(p, 2, 2, 0).volume, 0);          // a key off keeps its empty volume
}

// The tuned instruments sound at concert pitch (A4 = 440 Hz) and hold their note through the loop.
TEST(Synth, InstrumentsPlayInTune) {
  struct Case {
    XmInstrument (*make)();
    const char* note;
    double hz;
    bool holds;  // false: it dies away by itself
  };
  for (const Case c : {Case{synth::BassInstrument, "A2", 110.0, true}, Case{synth::LeadInstrument, "A4", 440.0, true},
                       Case{synth::PadInstrument, "A3", 220.0, true}, Case{synth::GlowInstrument, "E4", 329.63, true},
                       Case{synth::ReedInstrument, "D5", 587.33, true}, Case{synth::BellInstrument, "A5", 880.0, false},
                       Case{synth::PluckInstrument, "E4", 329.63, false}}) {
    XmModule m;
    m.channels = 2;
    m.orders = {0};
    m.patterns.push_back(synth::EmptyPattern(2, 64));
    synth::Cell(m.patterns[0], 2, 0, 0) = XmNote{synth::NoteNumber(c.note), 1, 0x50, 0, 0};
    m.instruments.push_back(c.make());
    auto l = Load(WriteXm(m));
    std::vector<int16_t> buf(kRate * 2);
    l->mod->read(kRate, buf.size(), buf.data());
    // The pitch: the lag near ten periods at which a 0.3 s window best matches itself.
    const int from = kRate / 10, window = kRate * 3 / 10;
    const double expectedLag = 10 * kRate / c.hz;
    int bestLag = 0;
    double best = -1e300;
    for (int lag = static_cast<int>(expectedLag * 0.95); lag <= static_cast<int>(expectedLag * 1.05); ++lag) {
      double sum = 0.0;
      for (int i = from; i < from + window; ++i) sum += static_cast<double>(buf[i]) * buf[i + lag];
      if (sum > best) {
        best = sum;
        bestLag = lag;
      }
    }
    EXPECT_NEAR(10.0 * kRate / bestLag, c.hz, c.hz * 0.005) << c.note;
    int16_t early = 0, late = 0;
    for (int i = from; i < from + window; ++i) early = std::max<int16_t>(early, static_cast<int16_t>(std::abs(buf[i])));
    for (int i = kRate; i < 2 * kRate; ++i) late = std::max<int16_t>(late, static_cast<int16_t>(std::abs(buf[i])));
    EXPECT_GT(early, 1000) << c.note;
    if (c.holds) {
      EXPECT_GT(late, early / 2) << c.note << " holds through its loop";
    } else {
      EXPECT_LT(late, early / 4) << c.note << " dies away";
    }
  }
}

}  // namespace
