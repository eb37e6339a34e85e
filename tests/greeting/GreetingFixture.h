// Test fixture for greeting tests: fresh greeting records in a run on the headless show screen,
// and modules whose positions and rows arrive on known frames.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/Presentation.h"
#include "support/HeadlessShowFixture.h"
#include "support/TimingModule.h"
#include "tools/content/writers/XmWriter.h"

using testsupport::PixelAt;

// One pattern per order entry with the given number of rows, at speed 1 and 250 BPM: a row lasts
// 441 samples, exactly one frame at 100 fps. Frame F reads the row that the previous PresentFrame
// rendered, so the n-th row of the song (from 0) is read in frame n + 2, and frame 1 reads
// position 0, row 0 before anything was rendered.
inline XmModule SyncModule(const std::vector<int>& rowsPerOrder) {
  std::vector<int> orders;
  for (size_t i = 0; i < rowsPerOrder.size(); ++i) orders.push_back(static_cast<int>(i));
  return testsupport::TimingModule(orders, rowsPerOrder, 1, 250);
}

// The frame in which the loop reads (order, row) of a SyncModule with these pattern lengths.
inline long FrameReading(const std::vector<int>& rowsPerOrder, int order, int row) {
  long before = 0;
  for (int i = 0; i < order; ++i) before += rowsPerOrder[static_cast<size_t>(i)];
  return before + row + 2;
}

inline void FillBackBuffer(uint32_t colour) {
  uint32_t* pixels = BackBuffer();
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) pixels[i] = colour;
}

class GreetingFixture : public testsupport::HeadlessShowFixture {
 protected:
  void SetUp() override {
    HeadlessShowFixture::SetUp();
    run_->greeting = &records_;
  }

  // Writes the module and starts it silent in slot 0, the way the show starts the greeting music.
  void PlayModule(const XmModule& module) { HeadlessShowFixture::PlayModule(module, "soundtrack.xm", 0); }

  GreetingRecords records_;  // the run's greeting records, zero-filled as at a run's start
  GreetingState& greetingState = records_.state;
  std::array<BurstRecord, kBurstCount>& bursts = records_.bursts;
  int32_t& nextGlyphY = records_.nextGlyphY;
};
