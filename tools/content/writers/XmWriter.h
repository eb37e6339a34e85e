// Writes FastTracker 2 extended modules (.xm) from plain records: patterns, instruments, samples.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct XmNote {
  uint8_t note = 0;        // 0 none, 1..96 (1 = C-0), 97 key off
  uint8_t instrument = 0;  // 0 none, 1..128
  uint8_t volume = 0;      // volume column byte: 0 none, 0x10..0x50 set volume 0..64, other commands
  uint8_t effect = 0;      // effect type 0..35
  uint8_t param = 0;       // effect parameter
};

struct XmPattern {
  int rows = 64;               // 1..256
  std::vector<XmNote> cells;   // rows * channels, row after row
};

struct XmEnvelope {
  std::vector<std::array<uint16_t, 2>> points;  // (tick, value 0..64), at most 12
  bool on = false;
  bool sustain = false;
  uint8_t sustainPoint = 0;
  bool loop = false;
  uint8_t loopStart = 0;
  uint8_t loopEnd = 0;
};

struct XmSample {
  std::string name;
  bool sixteenBit = false;
  std::vector<int16_t> data;  // sample values; 8-bit samples use -128..127
  uint32_t loopStart = 0;     // in sample frames
  uint32_t loopLength = 0;    // 0: no loop
  uint8_t loopType = 0;       // 0 none, 1 forward, 2 ping-pong
  uint8_t volume = 64;        // 0..64
  int8_t finetune = 0;
  uint8_t panning = 128;
  int8_t relativeNote = 0;
};

struct XmInstrument {
  std::string name;
  std::vector<XmSample> samples;       // 0..16
  std::array<uint8_t, 96> noteSample{};  // sample index for each note
  XmEnvelope volumeEnvelope;
  XmEnvelope panningEnvelope;
  uint16_t fadeout = 0;
};

struct XmModule {
  std::string name;
  std::string tracker = "FastTracker v2.00";
  int channels = 8;                // 2..32, even
  int speed = 6;                   // ticks per row
  int bpm = 125;
  int restartPosition = 0;
  bool linearFrequencies = true;
  std::vector<uint8_t> orders;     // pattern numbers, 1..256 entries
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

// The file's bytes: header, packed patterns, instruments with delta-coded samples.
std::vector<uint8_t> WriteXm(const XmModule& module);
// Writes the module to path; false when the file cannot be written.
bool SaveXm(const XmModule& module, const std::string& path);
