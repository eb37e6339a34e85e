// Test fixture for farewell tests: fresh farewell records in a run on the headless show screen,
// with the identity ramp recorded as the reference (the greeting scene records it in a real show).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "farewell/FarewellRecords.h"
#include "platform/Presentation.h"
#include "support/HeadlessShowFixture.h"
#include "support/TimingModule.h"

using testsupport::PixelAt;

class FarewellFixture : public testsupport::HeadlessShowFixture {
 protected:
  void SetUp() override {
    HeadlessShowFixture::SetUp();
    run_->farewell = &records_;
    if (HasFatalFailure()) return;
    platform_->SetTickCount(20051002);
    SeedRandom();
    SetScreenGamma(0, 0, 0, 1);
  }

  // A silent one-pattern module started in slot 0 at volume 1, as the show starts the farewell music.
  void PlaySilentModule() { PlayModule(testsupport::TimingModule({0}, {64}, 6, 125), "final.xm", 1); }

  // Loads a picture of one colour from a BMP the test writes, in the given load mode.
  void LoadSolid(int picture, int width, int height, uint32_t colour, int mode = 0) {
    LoadSolidPicture(picture, width, height, colour, mode);
  }

  FarewellRecords records_;  // the run's farewell records
  FarewellState& farewellState = records_.state;
  std::array<PetalRecord, kPetalCount>& petals = records_.petals;
};
