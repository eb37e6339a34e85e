// Writing music into patterns: note names, lines of notes with lengths, chords and echoes.
#pragma once
#include <cstdint>
#include <string>

#include "tools/content/writers/XmWriter.h"

namespace synth {

constexpr uint8_t kKeyOff = 97;

// "C4", "F#3", "Bb2": the module's note number (C4 = 49 = C-4, middle C); 0 for a name it cannot read.
uint8_t NoteNumber(const std::string& name);

// An empty pattern of `rows` rows for `channels` channels.
XmPattern EmptyPattern(int channels, int rows = 64);

// The cell at row, channel of a pattern with the given number of channels.
XmNote& Cell(XmPattern& pattern, int channels, int row, int channel);

// Writes a line of notes from `row` on. Tokens, separated by spaces, each with a length in rows:
//   "F#5:6"    the note, played for 6 rows (optionally "F#5:6@40" at volume 40 of 64)
//   "-:4"      a key off, then 4 rows of silence
//   ".:4"      4 more rows of whatever sounds (a tie or a held rest)
// Rows past the pattern's end are dropped. Returns the row after the line; -1 when a token is unreadable.
int WriteLine(XmPattern& pattern, int channels, int channel, int row, uint8_t instrument, uint8_t volume,
              const std::string& line);

// Copies channel `from` to channel `to` `delay` rows later at `percent` of its volume: a tracker echo.
void WriteEcho(XmPattern& pattern, int channels, int from, int to, int delay, int percent, uint8_t defaultVolume);

// Moves every note of a channel (key offs stay) by `semitones`; notes that would leave 1..96 stay put.
void Transpose(XmPattern& pattern, int channels, int channel, int semitones);

// Raises (or lowers) every set-volume in the module's patterns to `percent` of itself, at most 64:
// the mix is written in comfortable small numbers, and this sets the module's overall loudness.
void ScaleVolumes(XmModule& module, int percent);

}  // namespace synth
