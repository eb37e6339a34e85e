// Writing music into patterns: note names, lines of notes with lengths, chords and echoes.
#include "tools/content/writers/SynthScore.h"

#include <sstream>

namespace synth {
namespace {

uint8_t VolumeByte(int volume) { return static_cast<uint8_t>(0x10 + (volume > 64 ? 64 : volume)); }

// A decimal count of at most four digits; -1 when the text is anything else.
int ParseCount(const std::string& text) {
  if (text.empty() || text.size() > 4) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

uint8_t NoteNumber(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kSemitone[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '7') return 0;
  const int note = 12 * (name[at] - '0') + semitone + 1;
  return note >= 1 && note <= 96 ? static_cast<uint8_t>(note) : 0;
}

XmPattern EmptyPattern(int channels, int rows) {
  XmPattern p;
  p.rows = rows;
  p.cells.assign(static_cast<size_t>(rows) * channels, XmNote{});
  return p;
}

XmNote& Cell(XmPattern& pattern, int channels, int row, int channel) {
  return pattern.cells[static_cast<size_t>(row) * channels + channel];
}

int WriteLine(XmPattern& pattern, int channels, int channel, int row, uint8_t instrument, uint8_t volume,
              const std::string& line) {
  std::istringstream tokens(line);
  std::string token;
  while (tokens >> token) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos) return -1;
    const size_t at = token.find('@');
    const std::string what = token.substr(0, colon);
    const int length = ParseCount(token.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1));
    const int noteVolume = at == std::string::npos ? volume : ParseCount(token.substr(at + 1));
    if (length <= 0 || noteVolume < 0) return -1;
    if (row < pattern.rows) {
      XmNote& cell = Cell(pattern, channels, row, channel);
      if (what == "-") {
        cell = XmNote{kKeyOff, 0, 0, 0, 0};
      } else if (what != ".") {
        const uint8_t note = NoteNumber(what);
        if (note == 0) return -1;
        cell = XmNote{note, instrument, noteVolume > 0 ? VolumeByte(noteVolume) : uint8_t{0}, 0, 0};
      }
    }
    row += length;
  }
  return row;
}

void WriteEcho(XmPattern& pattern, int channels, int from, int to, int delay, int percent, uint8_t defaultVolume) {
  for (int row = pattern.rows - 1 - delay; row >= 0; --row) {
    const XmNote source = Cell(pattern, channels, row, from);
    if (source.note == 0) continue;
    XmNote echo = source;
    if (source.note != kKeyOff) {
      const int level = source.volume >= 0x10 && source.volume <= 0x50 ? source.volume - 0x10 : defaultVolume;
      echo.volume = VolumeByte(level * percent / 100);
    }
    Cell(pattern, channels, row + delay, to) = echo;
  }
}

void Transpose(XmPattern& pattern, int channels, int channel, int semitones) {
  for (int row = 0; row < pattern.rows; ++row) {
    XmNote& cell = Cell(pattern, channels, row, channel);
    if (cell.note == 0 || cell.note == kKeyOff) continue;
    const int moved = cell.note + semitones;
    if (moved >= 1 && moved <= 96) cell.note = static_cast<uint8_t>(moved);
  }
}

void ScaleVolumes(XmModule& module, int percent) {
  for (XmPattern& p : module.patterns)
    for (XmNote& n : p.cells)
      if (n.volume >= 0x10 && n.volume <= 0x50) n.volume = VolumeByte((n.volume - 0x10) * percent / 100);
}

}  // namespace synth
