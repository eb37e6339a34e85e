// A made show seen as the viewer sees it: the first frame of the scroller, run headless from a
// folder written by the maker, shows a glyph in every slot that holds a character of the message
// (capitals, punctuation, and the author's own "+", "*" and "_" among them) and nothing in the
// slots of its spaces and of the markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "support/TestFiles.h"
#include "tools/content/kit/AuthorShow.h"

namespace {

using testsupport::TempFolder;

constexpr uint32_t kGlyphOutline = 0x340E24;  // (52, 14, 36): the edge of every glyph the maker draws

struct FrameCase {
  const char* name;
  const char* message;
  bool handMarkers;
  const char* slots;  // what slots 2 to 12 (text positions 2 to 12) show: 'g' a glyph, '.' nothing
};

TEST(AuthorShowFrame, EveryCharacterShowsAndNoMarkerDoes) {
  const FrameCase cases[] = {
      {"capitals and punctuation", "HAPPY Quiz, jolly WORLD 2027! Thanks for the tea.\n", false, "gggg.ggggg."},
      {"the author's marker characters", "1000+ *hugs_ to you, and more words to come\n", false, "gggg.gggggg"},
      {"a marker placed by hand", "Hi+you all, and more words to come for us\n", true, "g.ggg.gggg."},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder material;
    material.WriteText("message.txt", c.message);
    AuthorMaterial m;
    m.message = material.PathOf("message.txt");
    m.handMarkers = c.handMarkers;
    MakeOutcome outcome;
    const std::vector<ShowFile> files = MakeAuthorShowFiles(m, outcome);
    ASSERT_TRUE(outcome.errors.empty()) << outcome.errors.front();
    TempFolder show(TempFolder::kMakeCurrent, "made-show");
    ASSERT_TRUE(WriteShowFiles(files, show.path().string()));

    HeadlessPlatform platform(100);
    ShowRun run(&platform);
    platform.SetTickCount(1);
    platform.SetFrameLimit(20000);  // backstop
    std::vector<uint32_t> frame;
    platform.OnFrame([&](long number) {
      if (!frame.empty() || Greeting().state.scrollerOn == 0) return;
      frame.assign(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight);
      platform.ScriptKey(number + 1, kKeyEscape, true);
    });
    RunShow();
    ASSERT_FALSE(frame.empty()) << "the scroller never started";

    // In its first frame the scroller draws slot k at x = -64 + 50 k with text position k (slot 0
    // shows the first character too); slots 2 to 12 lie wholly on the screen.
    for (int k = 2; k <= 12; ++k) {
      const int left = -64 + 50 * k;
      int outline = 0;
      for (int y = 0; y < kScreenHeight; ++y)
        for (int x = left; x < left + 48; ++x)
          outline += (frame[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF) == kGlyphOutline;
      if (c.slots[k - 2] == '.')
        EXPECT_EQ(outline, 0) << "slot " << k << " should show nothing";
      else
        EXPECT_GT(outline, 20) << "slot " << k << " shows no glyph";
    }
  }
}

}  // namespace
