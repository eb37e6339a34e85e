// A made show seen as the viewer sees it: the first frame of the scroller, run headless from a
// folder written by the maker, shows a glyph in every slot that holds a letter of an English
// message with capitals and punctuation, and nothing in the slots of its spaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greeting/GreetingState.h"
#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "show/ShowSequence.h"
#include "support/TestFiles.h"
#include "tools/content/kit/AuthorShow.h"

namespace {

using testsupport::TempFolder;

constexpr uint32_t kGlyphOutline = 0x340E24;  // (52, 14, 36): the edge of every glyph the maker draws
constexpr int kEscape = 1;

TEST(AuthorShowFrame, AnEnglishMessageShowsNoGaps) {
  TempFolder material;
  material.WriteText("message.txt", "HAPPY Quiz, jolly WORLD 2027! Thanks for the tea.\n");
  AuthorMaterial m;
  m.message = material.PathOf("message.txt");
  MakeOutcome outcome;
  const std::vector<ShowFile> files = MakeAuthorShowFiles(m, outcome);
  ASSERT_TRUE(outcome.errors.empty()) << outcome.errors.front();
  TempFolder show(TempFolder::kMakeCurrent, "made-show");
  ASSERT_TRUE(WriteShowFiles(files, show.path().string()));
  std::string text;
  for (const ShowFile& f : files)
    if (f.name == "text") text.assign(f.bytes.begin(), f.bytes.end());
  ASSERT_EQ(text.compare(0, 12, "HAPPY Quiz, "), 0);

  HeadlessPlatform platform(100);
  platform.SetTickCount(1);
  platform.SetFrameLimit(20000);  // backstop
  std::vector<uint32_t> frame;
  platform.OnFrame([&](long number) {
    if (!frame.empty() || greetingState.scrollerOn == 0) return;
    frame.assign(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight);
    platform.ScriptKey(number + 1, kEscape, true);
  });
  UsePlatform(&platform);
  RunShow();
  UsePlatform(nullptr);
  ASSERT_FALSE(frame.empty()) << "the scroller never started";

  // In its first frame the scroller draws slot k at x = -64 + 50 k with text position k (slots 0
  // and 1 both show the first character); slots 2 to 12 lie wholly on the screen.
  for (int k = 2; k <= 12; ++k) {
    const char c = text[static_cast<size_t>(k - 1)];
    const int left = -64 + 50 * k;
    int outline = 0;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = left; x < left + 48; ++x) outline += (frame[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF) == kGlyphOutline;
    if (c == ' ')
      EXPECT_EQ(outline, 0) << "slot " << k << " holds a space";
    else
      EXPECT_GT(outline, 20) << "slot " << k << " holds '" << c << "' but shows no glyph";
  }
}

}  // namespace
