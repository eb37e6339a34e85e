// The XM writer: byte layout, packing, delta coding, and what libopenmpt reads back from its files.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tools/content/writers/XmWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine of the given period, looped over whole periods.
XmSample SineSample(bool sixteenBit, int period, int periods) {
  XmSample s;
  s.name = sixteenBit ? "sine16" : "sine8";
  s.sixteenBit = sixteenBit;
  const double peak = sixteenBit ? 20000.0 : 100.0;
  for (int i = 0; i < period * periods; ++i)
    s.data.push_back(static_cast<int16_t>(std::lround(peak * std::sin(2 * kPi * i / period))));
  s.loopStart = 0;
  s.loopLength = static_cast<uint32_t>(s.data.size());
  s.loopType = 1;
  return s;
}

XmInstrument OneSampleInstrument(const std::string& name, XmSample s) {
  XmInstrument ins;
  ins.name = name;
  ins.samples.push_back(std::move(s));
  return ins;
}

// Two channels, one four-row pattern played twice, two instruments.
XmModule SmallModule() {
  XmModule m;
  m.name = "small";
  m.channels = 2;
  m.speed = 5;
  m.bpm = 140;
  m.orders = {0, 0};
  XmPattern p;
  p.rows = 4;
  p.cells.resize(8);
  p.cells[0] = {49, 1, 0x40, 0x0C, 0x20};  // C-4, every field present
  p.cells[3] = {61, 2, 0, 0, 0};           // row 1, channel 1: C-5
  p.cells[4] = {97, 0, 0, 0, 0};           // row 2, channel 0: key off
  p.cells[7] = {0, 0, 0x30, 0x0F, 0x06};   // row 3, channel 1: volume 32, speed 6
  m.patterns.push_back(p);
  m.instruments.push_back(OneSampleInstrument("eight", SineSample(false, 32, 4)));
  m.instruments.push_back(OneSampleInstrument("sixteen", SineSample(true, 64, 4)));
  return m;
}

std::string LoadLog(const std::vector<uint8_t>& bytes) {
  std::ostringstream log;
  openmpt::module mod(bytes, log);
  return log.str();
}

bool LogIsClean(const std::string& log) {
  return log.find("warning") == std::string::npos && log.find("error") == std::string::npos &&
         log.find("Warning") == std::string::npos && log.find("Error") == std::string::npos;
}

unsigned Read16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) { return Read16(b, at) | (Read16(b, at + 2) << 16); }

// Periods per second of the rendered (mono) signal: rises through a band around zero, so noise does not count.
double CyclesPerSecond(openmpt::module& mod, double seconds) {
  const int rate = 44100;
  std::vector<int16_t> buf(static_cast<size_t>(rate * seconds));
  mod.read(rate, buf.size(), buf.data());
  int cycles = 0;
  bool low = false;
  for (int16_t v : buf) {
    if (v < -500) low = true;
    if (low && v > 500) {
      ++cycles;
      low = false;
    }
  }
  return cycles / seconds;
}

TEST(XmWriter, HeaderFieldsSitWhereTrackersReadThem) {
  XmModule m = SmallModule();
  m.restartPosition = 1;
  const std::vector<uint8_t> b = WriteXm(m);
  ASSERT_GE(b.size(), 336u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
  EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 22), "small");
  EXPECT_EQ(b[22], 0);  // name padded with zeros
  EXPECT_EQ(b[37], 0x1A);
  EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 55), "FastTracker v2.00");
  EXPECT_EQ(Read16(b, 58), 0x0104u);
  EXPECT_EQ(Read32(b, 60), 276u);
  EXPECT_EQ(Read16(b, 64), 2u);    // song length
  EXPECT_EQ(Read16(b, 66), 1u);    // restart
  EXPECT_EQ(Read16(b, 68), 2u);    // channels
  EXPECT_EQ(Read16(b, 70), 1u);    // patterns
  EXPECT_EQ(Read16(b, 72), 2u);    // instruments
  EXPECT_EQ(Read16(b, 74), 1u);    // linear frequencies
  EXPECT_EQ(Read16(b, 76), 5u);
  EXPECT_EQ(Read16(b, 78), 140u);
  EXPECT_EQ(b[80], 0);
  EXPECT_EQ(b[82], 0);  // unused order entries are zero
}

TEST(XmWriter, PacksCellsAndSizesHeaders) {
  const XmModule m = SmallModule();
  const std::vector<uint8_t> b = WriteXm(m);
  size_t at = 336;
  EXPECT_EQ(Read32(b, at), 9u);
  EXPECT_EQ(b[at + 4], 0);
  EXPECT_EQ(Read16(b, at + 5), 4u);
  // full cell: 5 plain bytes; empty: 0x80; note+instrument: 0x83 n i; key off: 0x81 97; vol+fx+param: 0x9C
  const std::vector<uint8_t> packed = {49, 1, 0x40, 0x0C, 0x20, 0x80, 0x80, 0x83, 61, 2,
                                       0x81, 97, 0x80, 0x80, 0x9C, 0x30, 0x0F, 0x06};
  ASSERT_EQ(Read16(b, at + 7), packed.size());
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at + 9, b.begin() + at + 9 + packed.size()), packed);
  at += 9 + packed.size();
  EXPECT_EQ(Read32(b, at), 263u);  // instrument header size
  EXPECT_EQ(Read16(b, at + 27), 1u);
  EXPECT_EQ(Read32(b, at + 29), 40u);
  at += 263;
  EXPECT_EQ(Read32(b, at), 128u);      // 8-bit: length in bytes
  EXPECT_EQ(Read32(b, at + 8), 128u);  // loop length in bytes
  EXPECT_EQ(b[at + 14], 0x01);         // forward loop, 8-bit
  at += 40 + 128;
  EXPECT_EQ(Read32(b, at), 263u);
  at += 263;
  EXPECT_EQ(Read32(b, at), 512u);  // 256 frames of 16 bits
  EXPECT_EQ(Read32(b, at + 8), 512u);
  EXPECT_EQ(b[at + 14], 0x11);
  EXPECT_EQ(b.size(), at + 40 + 512);
}

TEST(XmWriter, DeltaCodesSampleData) {
  XmModule m = SmallModule();
  m.instruments.clear();
  XmSample eight;
  eight.data = {1, 3, -2, 127, -128};
  XmSample sixteen;
  sixteen.sixteenBit = true;
  sixteen.data = {1000, -1000, 32767, -32768};
  m.instruments.push_back(OneSampleInstrument("a", eight));
  m.instruments.push_back(OneSampleInstrument("b", sixteen));
  m.patterns[0].cells[0].instrument = 0;
  m.patterns[0].cells[3].instrument = 0;
  const std::vector<uint8_t> b = WriteXm(m);
  const std::vector<uint8_t> sixteenBytes = {0xE8, 0x03, 0x30, 0xF8, 0xE7, 0x83, 0x01, 0x00};
  ASSERT_GE(b.size(), 13u);
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 8, b.end()), sixteenBytes);
  const size_t eightAt = b.size() - 8 - 40 - 263 - 5;
  const std::vector<uint8_t> eightBytes = {0x01, 0x02, 0xFB, 0x81, 0x01};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + eightAt, b.begin() + eightAt + 5), eightBytes);
}

TEST(XmWriter, EmptyInstrumentHasShortHeader) {
  XmModule m = SmallModule();
  m.instruments.push_back(XmInstrument{"silent", {}, {}, {}, {}, 0});
  const std::vector<uint8_t> b = WriteXm(m);
  ASSERT_GE(b.size(), 29u);
  EXPECT_EQ(Read32(b, b.size() - 29), 29u);
  EXPECT_EQ(std::string(b.end() - 25, b.end() - 19), "silent");
  EXPECT_EQ(Read16(b, b.size() - 2), 0u);
  EXPECT_TRUE(LogIsClean(LoadLog(b)));
}

TEST(XmWriter, LibopenmptLoadsItCleanly) {
  XmModule m = SmallModule();
  m.instruments[1].volumeEnvelope = {{{0, 0}, {4, 64}, {20, 32}, {30, 0}}, true, true, 2, false, 0, 0};
  m.instruments[1].fadeout = 256;
  const std::vector<uint8_t> bytes = WriteXm(m);
  std::ostringstream log;
  openmpt::module mod(bytes, log);
  EXPECT_TRUE(LogIsClean(log.str())) << log.str();
  EXPECT_EQ(mod.get_num_orders(), 2);
  EXPECT_EQ(mod.get_num_channels(), 2);
  EXPECT_EQ(mod.get_num_patterns(), 1);
  EXPECT_EQ(mod.get_num_instruments(), 2);
  EXPECT_EQ(mod.get_num_samples(), 2);
  EXPECT_EQ(mod.get_metadata("type"), "xm");
  EXPECT_EQ(mod.get_metadata("title"), "small");
  EXPECT_EQ(mod.get_current_speed(), 5);
  EXPECT_EQ(mod.get_current_tempo(), 140);
  EXPECT_EQ(mod.get_pattern_num_rows(0), 4);
  EXPECT_EQ(mod.get_instrument_names()[1], "sixteen");
}

TEST(XmWriter, NotesReadBackThroughLibopenmpt) {
  const std::vector<uint8_t> bytes = WriteXm(SmallModule());
  std::ostringstream log;
  openmpt::module mod(bytes, log);
  using M = openmpt::module;
  struct Expect {
    int row, channel, command, value;
  };
  // libopenmpt counts notes from C-0 = 1 an octave below the file's numbering; key off is 255.
  const Expect cases[] = {
      {0, 0, M::command_note, 49 + 12},     {0, 0, M::command_instrument, 1},
      {0, 0, M::command_volume, 0x40 - 0x10}, {0, 0, M::command_parameter, 0x20},
      {0, 1, M::command_note, 0},           {1, 1, M::command_note, 61 + 12},
      {1, 1, M::command_instrument, 2},     {2, 0, M::command_note, 255},
      {3, 1, M::command_volume, 0x20},      {3, 1, M::command_parameter, 0x06},
      {2, 1, M::command_instrument, 0},
  };
  for (const Expect& e : cases)
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, e.row, e.channel, e.command), e.value)
        << "row " << e.row << " channel " << e.channel << " command " << e.command;
  // Effects keep their meaning: C = set volume, F = speed.
  EXPECT_EQ(mod.format_pattern_row_channel_command(0, 0, 0, M::command_effect), "C");
  EXPECT_EQ(mod.format_pattern_row_channel_command(0, 3, 1, M::command_effect), "F");
}

TEST(XmWriter, SamplesRoundTripAtTheirPitch) {
  // Each instrument alone, one sustained C-4 note; the sample's pitch is 8363 Hz * 2^(relative/12) / period.
  struct Case {
    bool sixteenBit;
    int period;
    int8_t relativeNote;
  };
  for (const Case c : {Case{false, 32, 0}, Case{true, 64, 12}, Case{true, 64, 0}}) {
    XmModule m;
    m.channels = 2;
    m.orders = {0};
    XmPattern p;
    p.rows = 64;
    p.cells.resize(128);
    p.cells[0] = {49, 1, 0, 0, 0};
    m.patterns.push_back(p);
    XmSample s = SineSample(c.sixteenBit, c.period, 8);
    s.relativeNote = c.relativeNote;
    m.instruments.push_back(OneSampleInstrument("tone", s));
    const std::vector<uint8_t> bytes = WriteXm(m);
    std::ostringstream log;
    openmpt::module mod(bytes, log);
    mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
    mod.ctl_set_integer("dither", 0);
    const double expected = 8363.0 * std::pow(2.0, c.relativeNote / 12.0) / c.period;
    EXPECT_NEAR(CyclesPerSecond(mod, 1.0), expected, expected * 0.02)
        << "sixteenBit " << c.sixteenBit << " relative " << int(c.relativeNote);
  }
}

TEST(XmWriter, SameModuleGivesSameBytes) {
  const XmModule m = SmallModule();
  EXPECT_EQ(WriteXm(m), WriteXm(m));
  XmModule changed = m;
  changed.patterns[0].cells[5].note = 50;
  EXPECT_NE(WriteXm(m), WriteXm(changed));
}

TEST(XmWriter, RefusesModulesNoFileCanHold) {
  const std::pair<const char*, void (*)(XmModule&)> cases[] = {
      {"odd channels", [](XmModule& m) { m.channels = 3; }},
      {"too many channels", [](XmModule& m) { m.channels = 34; }},
      {"no orders", [](XmModule& m) { m.orders.clear(); }},
      {"order past the patterns", [](XmModule& m) { m.orders.push_back(1); }},
      {"restart past the end", [](XmModule& m) { m.restartPosition = 2; }},
      {"cells short of rows x channels", [](XmModule& m) { m.patterns[0].cells.pop_back(); }},
      {"zero rows", [](XmModule& m) { m.patterns[0].rows = 0; }},
      {"note past key off", [](XmModule& m) { m.patterns[0].cells[0].note = 98; }},
      {"missing instrument", [](XmModule& m) { m.patterns[0].cells[0].instrument = 3; }},
      {"8-bit value out of range", [](XmModule& m) { m.instruments[0].samples[0].data[0] = 200; }},
      {"loop past the data", [](XmModule& m) { m.instruments[0].samples[0].loopStart = 1; }},
      {"note map past the samples", [](XmModule& m) { m.instruments[0].noteSample[10] = 1; }},
      {"13 envelope points",
       [](XmModule& m) {
         for (uint16_t i = 0; i < 13; ++i) m.instruments[0].volumeEnvelope.points.push_back({i, 0});
       }},
      {"sustain past the points", [](XmModule& m) {
         m.instruments[0].volumeEnvelope = {{{0, 64}}, true, true, 1, false, 0, 0};
       }},
  };
  ASSERT_FALSE(WriteXm(SmallModule()).empty());
  for (const auto& [what, spoil] : cases) {
    XmModule m = SmallModule();
    spoil(m);
    EXPECT_TRUE(WriteXm(m).empty()) << what;
    EXPECT_FALSE(SaveXm(m, "/tmp/xm_writer_refused.xm")) << what;
  }
}

TEST(XmWriter, SaveWritesTheBytes) {
  const XmModule m = SmallModule();
  const std::string path = testing::TempDir() + "xm_writer_save.xm";
  ASSERT_TRUE(SaveXm(m, path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, WriteXm(m));
  std::remove(path.c_str());
  EXPECT_FALSE(SaveXm(m, "/nonexistent-folder/x.xm"));
}

}  // namespace
