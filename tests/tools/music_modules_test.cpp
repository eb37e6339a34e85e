// The default show's two modules: they load cleanly, the break sits on the beat rows, timing and loops hold.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "tools/content/MusicModules.h"
#include "tools/content/XmWriter.h"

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
  EXPECT_EQ(mod.get_num_channels(), 8);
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

TEST(MusicModules, SoundtrackThemeLoopsForTheScroller) {
  auto l = Load(SoundtrackBytes());
  openmpt::module& mod = *l->mod;
  const double firstPass = mod.get_duration_seconds();
  mod.set_repeat_count(-1);
  mod.set_position_seconds(firstPass - 1.0);
  const std::vector<RowSpan> spans = Walk(mod, 2.0);
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().order, mod.get_num_orders() - 1);
  EXPECT_EQ(spans.back().order, kSoundtrackThemeOrder);
  // The looping part alone lasts long enough not to repeat every few seconds.
  EXPECT_GT(firstPass - (kSoundtrackThemeOrder * 64 * 6 * 2.5 / 135), 45.0);
}

TEST(MusicModules, FinaleLoopsSeamlessly) {
  auto l = Load(FinaleBytes());
  openmpt::module& mod = *l->mod;
  const XmModule m = ComposeFinale();
  ASSERT_GE(m.restartPosition, 0);
  ASSERT_LT(static_cast<size_t>(m.restartPosition), m.orders.size());
  const double firstPass = mod.get_duration_seconds();
  EXPECT_GE(firstPass, 60.0);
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
  Walk(*l->mod, 60.0, &peak);
  EXPECT_GT(peak, 4000);
  EXPECT_LT(peak, 32767);
}

TEST(MusicModules, ComposedTheSameEveryTime) {
  EXPECT_EQ(WriteXm(ComposeSoundtrack()), SoundtrackBytes());
  EXPECT_EQ(WriteXm(ComposeFinale()), FinaleBytes());
  EXPECT_NE(SoundtrackBytes(), FinaleBytes());
}

}  // namespace
