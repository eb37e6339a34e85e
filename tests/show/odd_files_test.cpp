// The whole show with odd things under its data files' names (folders, named pipes, links to an
// endless device, files far too large): each is no module or no picture, and the show plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "support/OddFiles.h"
#include "tests/show/ShowFiles.h"

namespace {

using testsupport::OddFile;

std::vector<std::string> PictureNames() {
  std::vector<std::string> names = {"cace.scr", "rose.scr", "happy0.scr", "scr.scr", "_.scr", "0.scr",
                                    "\xD0\xB0.scr", "final.scr"};
  for (int n = 0; n < 8; ++n) names.push_back("star" + std::to_string(n) + ".scr");
  for (int n = 0; n < 20; ++n) names.push_back("scr" + std::to_string(n) + ".scr");
  for (int n = 0; n < 3; ++n) names.push_back("lipestok" + std::to_string(n) + ".scr");
  for (int n = 0; n < 24; ++n) names.push_back("c" + std::to_string(n) + ".scr");
  return names;
}

class OddShowFilesTest : public ::testing::TestWithParam<OddFile> {
 protected:
  void SetUp() override {
    observer.sceneStarting = [this](ShowScene s) { started.push_back(s); };
    observer.sceneEnded = [this](ShowScene s, bool finished) {
      if (s == ShowScene::greeting) greetingFinished = finished;
    };
  }
  void MakeOdd(const std::string& name) { testsupport::MakeOddFile(GetParam(), folder.PathOf(name)); }

  showtest::TempFolder folder{showtest::TempFolder::kMakeCurrent};
  HeadlessPlatform platform;
  ShowRun run{&platform};
  ShowObserver observer;
  std::vector<ShowScene> started;
  bool greetingFinished = false;
  testsupport::HangGuard guard{60};
};

TEST_P(OddShowFilesTest, EveryNameOddTheGreetingStillRuns) {
  for (const std::string& name : PictureNames()) MakeOdd(name);
  MakeOdd("soundtrack.xm");
  MakeOdd("final.xm");
  MakeOdd("text");
  platform.SetFrameLimit(30);
  EXPECT_EQ(RunShow(&observer), 0);
  EXPECT_GE(platform.FramesShown(), 30) << "Escape is held from frame 31 on";
  EXPECT_EQ(started, std::vector<ShowScene>{ShowScene::greeting});
}

TEST_P(OddShowFilesTest, OddFarewellFilesAfterAFinishedGreeting) {
  // The greeting module reaches order position 10 after 147 frames; the "&" at the text's start
  // then fades the greeting out over 509 frames, and the hand-over opens the farewell's files.
  std::vector<int> orders(9, 0);
  orders.insert(orders.end(), {1, 2});
  folder.Write("soundtrack.xm", WriteXm(showtest::TimingModule(orders, {1, 64, 64}, 2, 250)));
  folder.WriteText("text", "&abc\r\n");
  MakeOdd("final.xm");
  for (const std::string& name : PictureNames()) MakeOdd(name);
  platform.SetFrameLimit(900);
  EXPECT_EQ(RunShow(&observer), 0);
  EXPECT_TRUE(greetingFinished);
  EXPECT_EQ(started, (std::vector<ShowScene>{ShowScene::greeting, ShowScene::farewell}));
  EXPECT_EQ(platform.FramesShown(), 900) << "the farewell ran on, silent, until Escape";
  ASSERT_FALSE(platform.Messages().empty());
  EXPECT_EQ(platform.Messages().back().rfind("                The End|", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddShowFilesTest, ::testing::ValuesIn(testsupport::kOddFiles),
                         testsupport::OddFileTestName);

}  // namespace
