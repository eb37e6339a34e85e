// Sized videos: sizes as people write them, the named targets, and the plan's choices of frame
// rate, sound and picture rates for a show's length.
#include <gtest/gtest.h>

#include "tools/render/SizePlan.h"

namespace {

TEST(SizePlan, SizesAreReadInDecimalUnits) {
  struct Case {
    const char* text;
    uint64_t bytes;  // 0: refused
  };
  const Case cases[] = {
      {"20M", 20000000}, {"20MB", 20000000}, {"20 MB", 20000000}, {"20mb", 20000000},
      {"1.5G", 1500000000}, {"500k", 500000}, {"500KB", 500000}, {"20000000", 20000000},
      {"123B", 123}, {"0.5M", 500000},
      {"", 0}, {"M", 0}, {"0", 0}, {"0.1B", 0}, {"20X", 0}, {"20MiB", 0}, {"-5M", 0},
      {"1.2.3M", 0}, {".5M", 0}, {"20M junk", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint64_t bytes = 0;
    EXPECT_EQ(ParseSize(c.text, bytes), c.bytes != 0);
    if (c.bytes != 0) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
}

TEST(SizePlan, NamedTargetsAimUnderTheirLimits) {
  EXPECT_EQ(SizeTargetNames(), "email|whatsapp|signal|telegram");
  ASSERT_NE(FindSizeTarget("email"), nullptr);
  EXPECT_EQ(FindSizeTarget("email")->bytes, 18000000u);
  EXPECT_EQ(FindSizeTarget("whatsapp")->bytes, 16000000u);
  EXPECT_EQ(FindSizeTarget("signal")->bytes, 100000000u);
  EXPECT_EQ(FindSizeTarget("telegram")->bytes, 2000000000u);
  EXPECT_EQ(FindSizeTarget("Email"), nullptr);
  EXPECT_EQ(FindSizeTarget("fax"), nullptr);
}

TEST(SizePlan, TheBudgetDecidesFrameRateSoundAndWhetherItCanBeWatched) {
  const double show = 855.5;  // the default show at 60 frames a second
  struct Case {
    const char* name;
    uint64_t bytes;
    int audio;       // forced sound rate, 0: chosen
    int step;        // expected frame step
    int sound;       // expected sound rate
    bool watchable;
  };
  const Case cases[] = {
      {"Signal", 100000000, 0, 1, 128000, true},
      {"20 MB", 20000000, 0, 2, 64000, true},
      {"WhatsApp", 16000000, 0, 2, 48000, true},
      {"20 MB, sound forced to 128k", 20000000, 128000, 2, 128000, false},
      {"5 MB", 5000000, 0, 2, 48000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SizePlan plan = PlanSize(c.bytes, show, 60, c.audio);
    EXPECT_EQ(plan.frameStep, c.step);
    EXPECT_EQ(plan.audioBitrate, c.sound);
    EXPECT_EQ(plan.watchable, c.watchable);
    if (c.watchable) {
      // What the plan spends lands just under the limit.
      const double spent = static_cast<double>(plan.videoBitrate + plan.audioBitrate) * show / 8;
      EXPECT_LT(spent, static_cast<double>(c.bytes));
      EXPECT_GT(spent, 0.9 * static_cast<double>(c.bytes));
    } else {
      EXPECT_GT(plan.leastBytes, c.bytes);
      // At the size it names, the same show becomes watchable.
      EXPECT_TRUE(PlanSize(plan.leastBytes + 1000, show, 60, c.audio).watchable);
    }
  }
  // A short show keeps every frame at a small size.
  EXPECT_EQ(PlanSize(2000000, 10, 60, 0).frameStep, 1);
  // An odd show rate is never halved.
  EXPECT_EQ(PlanSize(20000000, show, 45, 0).frameStep, 1);
}

TEST(SizePlan, TheSecondPassSpendsWhatTheFirstLeft) {
  // 20 MB over 100 s, 1.6 MB of sound and 0.2 MB of index: (19.6 - 1.8) MB * 8 / 100 s.
  EXPECT_EQ(PictureBitrateFor(20000000, 100, 1600000, 200000), 1424000);
  EXPECT_EQ(PictureBitrateFor(1000000, 100, 1600000, 200000), 0);
}

}  // namespace
