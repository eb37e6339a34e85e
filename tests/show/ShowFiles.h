// Files the show tests write into the folder the show reads: marked pictures, timing modules, text.
#pragma once
#include <cstdint>
#include <vector>

#include "support/TestFiles.h"
#include "support/TimingModule.h"
#include "tools/content/writers/XmWriter.h"

namespace showtest {

using testsupport::TempFolder;
using testsupport::TimingModule;

// A BMP of one colour (0x00RRGGBB), with pixel (0, 0) in `corner`.
inline std::vector<uint8_t> Bmp(int width, int height, uint32_t colour, uint32_t corner) {
  return testsupport::MakeBmp24(width, height,
                                [=](int x, int y) { return x == 0 && y == 0 ? corner : colour; });
}

}  // namespace showtest
