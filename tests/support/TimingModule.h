// A silent module that only drives order position and row: tests time the show's phases by it.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/content/writers/XmWriter.h"

namespace testsupport {

// Two channels of empty cells, no instruments. Pattern i has patternRows[i] rows; orders lists the
// pattern played at each order position; every row lasts `speed` ticks at `bpm`. At speed 1 and
// 250 BPM a row lasts 441 samples: exactly one frame at 100 frames per second.
inline XmModule TimingModule(const std::vector<int>& orders, const std::vector<int>& patternRows,
                             int speed, int bpm) {
  XmModule module;
  module.name = "timing";
  module.channels = 2;
  module.speed = speed;
  module.bpm = bpm;
  for (const int rows : patternRows) {
    XmPattern pattern;
    pattern.rows = rows;
    pattern.cells.assign(static_cast<size_t>(rows * module.channels), XmNote{});
    module.patterns.push_back(pattern);
  }
  for (const int pattern : orders) module.orders.push_back(static_cast<uint8_t>(pattern));
  return module;
}

// The same module with one instrument (a looped square wave) struck on its first row, so it sounds
// from its start; the timing stays that of the silent one.
inline XmModule Sounding(XmModule module) {
  XmSample square;
  square.name = "square";
  for (int i = 0; i < 64; ++i) square.data.push_back(static_cast<int16_t>(i < 32 ? 60 : -60));
  square.loopLength = 64;
  square.loopType = 1;
  XmInstrument instrument;
  instrument.name = "square";
  instrument.samples.push_back(square);
  module.instruments.push_back(instrument);
  XmNote& first = module.patterns.at(static_cast<size_t>(module.orders.at(0))).cells.at(0);
  first.note = 49;
  first.instrument = 1;
  return module;
}

}  // namespace testsupport
