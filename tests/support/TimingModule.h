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

}  // namespace testsupport
