// The export's progress line: how far, where in the show, how long so far and still to go.
#if GIFT_VIDEO
#include <gtest/gtest.h>

#include "tools/render/ExportProgress.h"

namespace {

TEST(ExportProgress, TheLineSaysHowFarWhereAndHowLong) {
  ProgressFigures f;
  f.stage = "pass 1 of 2";
  f.frame = 22140;
  f.frames = 51329;
  f.fps = 60;
  f.scene = "greeting: the star bursts over the scroller";
  f.elapsed = 72.4;
  f.left = 95;
  EXPECT_EQ(ProgressLine(f, 200),
            "pass 1 of 2  43 %  6:09 of 14:15  1:12 elapsed, about 1:35 left  greeting: the star bursts over the scroller");
  // Cut to the terminal, so the line can be redrawn in place.
  EXPECT_EQ(ProgressLine(f, 40), "pass 1 of 2  43 %  6:09 of 14:15  1:12 ");
  // Before the pace is known, and without a length.
  f.stage.clear();
  f.left = -1;
  f.scene.clear();
  EXPECT_EQ(ProgressLine(f, 200), "43 %  6:09 of 14:15  1:12 elapsed");
  f.frames = 0;
  EXPECT_EQ(ProgressLine(f, 200), "6:09 of show  1:12 elapsed");
}

}  // namespace
#endif  // GIFT_VIDEO
