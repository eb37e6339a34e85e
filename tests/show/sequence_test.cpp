// The show sequence under a recording realisation: start-up failures, messages, scene hand-over,
// Escape in either scene, shutdown order, exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "greeting/GreetingRecords.h"
#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Presentation.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "tests/show/ShowFiles.h"

namespace {

using showtest::TempFolder;

const std::string kOpening =
    "              --=# Gift for Tamarisk #=--|"
    "Use keys 'O' and 'P' for change speed text scrolling.\r\n\r\n"
    "   Attention! Viewing will borrow about 15 minutes. \r\n\r\n"
    "                               o5.o2.2oo5";
const std::string kClosing =
    "                The End|Thanks you for viewing of this gift!\r\n\r\n                       BYE!";

// Writes down every device call the show makes, in order, then does what the headless one does.
class RecordingPlatform : public HeadlessPlatform {
 public:
  std::vector<std::string> calls;

  bool StartGraphics() override { return Note("StartGraphics", HeadlessPlatform::StartGraphics()); }
  bool StartKeyboard() override { return Note("StartKeyboard", HeadlessPlatform::StartKeyboard()); }
  bool StartQuads() override { return Note("StartQuads", HeadlessPlatform::StartQuads()); }
  bool StartSound() override { return Note("StartSound", HeadlessPlatform::StartSound()); }
  bool StartMusic() override { return Note("StartMusic", HeadlessPlatform::StartMusic()); }
  bool OpenScreen(int w, int h, int depth, const char* title, int hz, int* reported) override {
    const bool ok = HeadlessPlatform::OpenScreen(w, h, depth, title, hz, reported);
    calls.push_back("OpenScreen " + std::to_string(w) + "x" + std::to_string(h) + "x" +
                    std::to_string(depth) + " " + title + (ok ? "" : " failed"));
    return ok;
  }
  void CloseScreen() override { calls.push_back("CloseScreen"); }
  void ShowMessage(const char* title, const char* text) override {
    HeadlessPlatform::ShowMessage(title, text);
    calls.push_back(std::string("Message ") + title + "|" + text);
  }
  bool LoadMusic(int slot, const char* file) override {
    return Note("LoadMusic " + std::to_string(slot) + " " + file, HeadlessPlatform::LoadMusic(slot, file));
  }
  void PlayMusic(int slot) override {
    calls.push_back("PlayMusic " + std::to_string(slot));
    HeadlessPlatform::PlayMusic(slot);
  }
  void SetMusicVolume(int slot, int volume) override {
    // Only the volumes the spine sets itself are of interest here: the first after each PlayMusic.
    if (!calls.empty() && calls.back().rfind("PlayMusic", 0) == 0)
      calls.push_back("SetMusicVolume " + std::to_string(slot) + " " + std::to_string(volume));
    HeadlessPlatform::SetMusicVolume(slot, volume);
  }
  void StopMusic() override {
    calls.push_back("StopMusic");
    HeadlessPlatform::StopMusic();
  }
  void FreeMusic(int slot) override {
    calls.push_back("FreeMusic " + std::to_string(slot));
    HeadlessPlatform::FreeMusic(slot);
  }
  void ReleaseSound() override { calls.push_back("ReleaseSound"); }
  void ReleaseMusic() override {
    calls.push_back("ReleaseMusic");
    HeadlessPlatform::ReleaseMusic();
  }
  void ReleaseKeyboard() override { calls.push_back("ReleaseKeyboard"); }
  void ReleaseGraphics() override { calls.push_back("ReleaseGraphics"); }

  // Position of the first call starting with prefix; calls.size() when there is none.
  size_t Find(const std::string& prefix) const {
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind(prefix, 0) == 0) return i;
    return calls.size();
  }
  bool Has(const std::string& prefix) const { return Find(prefix) < calls.size(); }

 private:
  bool Note(const std::string& call, bool ok) {
    calls.push_back(call + (ok ? "" : " failed"));
    return ok;
  }
};

const std::vector<std::string> kShutdown = {"ReleaseSound", "ReleaseMusic", "ReleaseKeyboard",
                                            "ReleaseGraphics"};

class SequenceTest : public ::testing::Test {
 protected:

  // The calls after the last one that starts with prefix.
  std::vector<std::string> CallsAfter(const std::string& prefix) const {
    size_t last = platform.calls.size();
    for (size_t i = 0; i < platform.calls.size(); ++i)
      if (platform.calls[i].rfind(prefix, 0) == 0) last = i;
    if (last == platform.calls.size()) return {};
    return {platform.calls.begin() + static_cast<long>(last) + 1, platform.calls.end()};
  }

  // A greeting that ends by itself: the module reaches order position 10 once 147 frames have been
  // heard, so frame 148 starts the scroller, whose "&" among the text's first characters starts
  // the 509-frame fade-out in that frame: the greeting's last frame is 147 + 509 = 656.
  void WriteShortShow() {
    std::vector<int> orders(9, 0);
    orders.push_back(1);
    orders.push_back(2);
    folder.Write("soundtrack.xm", WriteXm(showtest::TimingModule(orders, {1, 64, 64}, 2, 250)));
    folder.Write("final.xm", WriteXm(showtest::TimingModule({0}, {64}, 6, 125)));
    folder.WriteText("text", "&abc\r\nnever read\r\n");
  }

  TempFolder folder{TempFolder::kMakeCurrent};
  RecordingPlatform platform;
  ShowRun run{&platform};
};

struct FailureCase {
  const char* start;             // the Start operation made to fail
  const char* message;           // the message shown for it
  const char* lastCall;          // the last device call before the message
  bool openingShown;             // the opening message came before the failure
};

// Test names and failure lines show the failing start and its message, not raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.start << ": \"" << c.message << '"'; }

class StartFailureTest : public SequenceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, ShowsItsMessageAndGoesStraightToShutdown) {
  const FailureCase& c = GetParam();
  platform.FailStart(c.start);
  EXPECT_EQ(RunShow(), 0);

  std::vector<std::string> expected;
  if (c.openingShown) expected.push_back(kOpening);
  expected.push_back(std::string("Error|") + c.message);
  EXPECT_EQ(platform.Messages(), expected);

  const size_t message = platform.Find("Message Error");
  ASSERT_LT(message, platform.calls.size());
  ASSERT_GT(message, 0u);
  EXPECT_EQ(platform.calls[message - 1], c.lastCall);
  // After the message: the shutdown and nothing else; no screen was ever open, no frame shown.
  EXPECT_EQ(CallsAfter("Message Error"), kShutdown);
  EXPECT_EQ(platform.FramesShown(), 0);
  EXPECT_FALSE(platform.Has("StartMusic"));
  EXPECT_FALSE(platform.Has("CloseScreen"));
}

INSTANTIATE_TEST_SUITE_P(
    Sequence, StartFailureTest,
    ::testing::Values(
        FailureCase{"graphics", "Can't open DirectX 7 Or later", "StartGraphics failed", false},
        FailureCase{"keyboard", "Can't open DirectX 7 Or later", "StartKeyboard failed", false},
        FailureCase{"quads", "Direct3D system can't be initialized correctly", "StartQuads failed",
                    false},
        FailureCase{"sound", "Can't open DirectX or Sound Card is not present", "StartSound failed",
                    false},
        FailureCase{"screen", "Can't open a 640*480", "OpenScreen 640x480x32 Sprite failed", true}),
    [](const auto& info) { return std::string(info.param.start); });

TEST_F(SequenceTest, FailedGraphicsNeverTriesTheKeyboard) {
  platform.FailStart("graphics");
  RunShow();
  EXPECT_FALSE(platform.Has("StartKeyboard"));
}

TEST_F(SequenceTest, StartsInOrderAndOpensTheScreenOnlyAfterTheOpeningMessage) {
  platform.ScriptKey(1, kKeyEscape, true);
  RunShow();
  const std::vector<std::string> start(platform.calls.begin(), platform.calls.begin() + 10);
  EXPECT_EQ(start, (std::vector<std::string>{
                       "StartGraphics", "StartKeyboard", "StartQuads", "StartSound",
                       "Message " + kOpening, "OpenScreen 640x480x32 Sprite", "StartMusic",
                       "LoadMusic 0 soundtrack.xm failed", "PlayMusic 0", "SetMusicVolume 0 0"}));
}

TEST_F(SequenceTest, EscapeInTheGreetingSkipsTheFarewellAndTheClosingMessage) {
  WriteShortShow();
  platform.ScriptKey(5, kKeyEscape, true);
  ShowObserver observer;
  std::vector<std::string> events;
  observer.sceneStarting = [&](ShowScene s) { events.push_back("start " + std::to_string(int(s))); };
  observer.sceneEnded = [&](ShowScene s, bool done) {
    events.push_back("end " + std::to_string(int(s)) + (done ? " true" : " false"));
  };
  EXPECT_EQ(RunShow(&observer), 0);

  EXPECT_EQ(platform.FramesShown(), 5);
  EXPECT_EQ(platform.Messages(), std::vector<std::string>{kOpening});
  EXPECT_EQ(events, (std::vector<std::string>{"start 1", "end 1 false"}));
  EXPECT_FALSE(platform.Has("LoadMusic 0 final.xm"));
  std::vector<std::string> expected = {"StopMusic", "CloseScreen"};
  expected.insert(expected.end(), kShutdown.begin(), kShutdown.end());
  EXPECT_EQ(CallsAfter("SetMusicVolume 0 0"), expected);
}

TEST_F(SequenceTest, EscapeInTheFarewellStillShowsTheClosingMessage) {
  WriteShortShow();
  long greetingEnd = 0;
  ShowObserver observer;
  observer.sceneEnded = [&](ShowScene s, bool done) {
    if (s == ShowScene::greeting && done) greetingEnd = platform.FramesShown();
  };
  platform.SetFrameLimit(2000);  // backstop should the greeting not end
  platform.ScriptKey(700, kKeyEscape, true);
  EXPECT_EQ(RunShow(&observer), 0);

  EXPECT_EQ(greetingEnd, 147 + 509);
  EXPECT_EQ(platform.Messages(), (std::vector<std::string>{kOpening, kClosing}));
  // The hand-over, in order: greeting module out, farewell module in silent, then the scene;
  // the screen closes before the closing message and the shutdown follows it.
  const std::vector<std::string> handOver = {"StopMusic", "FreeMusic 0", "StartMusic",
                                             "LoadMusic 0 final.xm", "PlayMusic 0",
                                             "SetMusicVolume 0 0"};
  const size_t at = platform.Find("FreeMusic 0") - 1;
  ASSERT_LT(at + handOver.size(), platform.calls.size());
  EXPECT_EQ(std::vector<std::string>(platform.calls.begin() + static_cast<long>(at),
                                     platform.calls.begin() + static_cast<long>(at + handOver.size())),
            handOver);
  std::vector<std::string> expected = {"StopMusic", "CloseScreen", "Message " + kClosing};
  expected.insert(expected.end(), kShutdown.begin(), kShutdown.end());
  EXPECT_EQ(CallsAfter("SetMusicVolume"), expected);
  EXPECT_LT(platform.FramesShown(), 2000);
}

TEST_F(SequenceTest, EscapeInTheGreetingsLastFrameStillRunsTheFarewell) {
  WriteShortShow();
  platform.SetFrameLimit(2000);
  // Escape held from the greeting's last frame on.
  platform.ScriptKey(147 + 509, kKeyEscape, true);
  std::vector<std::string> ends;
  ShowObserver observer;
  observer.sceneEnded = [&](ShowScene s, bool done) {
    ends.push_back(std::to_string(int(s)) + (done ? " true " : " false ") +
                   std::to_string(platform.FramesShown()));
  };
  EXPECT_EQ(RunShow(&observer), 0);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0], "1 true 656");
  EXPECT_EQ(ends[1], "2 false 657") << "the farewell's first frame sees Escape";
  EXPECT_EQ(platform.Messages(), (std::vector<std::string>{kOpening, kClosing}));
}

TEST_F(SequenceTest, MusicThatCannotStartIsNotReported) {
  WriteShortShow();
  platform.FailStart("music");
  platform.ScriptKey(300, kKeyEscape, true);
  EXPECT_EQ(RunShow(), 0);
  EXPECT_EQ(platform.Messages(), std::vector<std::string>{kOpening});
  EXPECT_FALSE(platform.Has("LoadMusic"));
  EXPECT_FALSE(platform.Has("PlayMusic"));
  // Without music the greeting never leaves its opening phase: only Escape ends it.
  EXPECT_EQ(platform.FramesShown(), 300);
  EXPECT_EQ(Greeting().state.burstsOn, 0);
}

}  // namespace

namespace {

// A folder's messages file gives both messages; the show runs as before between them. (Without
// the file, the tests above see the show's own.)
TEST_F(SequenceTest, TheFoldersMessagesFileGivesTheOpeningAndClosingMessages) {
  WriteShortShow();
  folder.WriteText("messages.txt", "[opening]\nGift for Anna\nKeys O and P change the speed.\n\nAbout 4 minutes.\n"
                                   "[closing]\nThe End\nThank you for watching!\n");
  platform.SetFrameLimit(2000);
  platform.ScriptKey(700, kKeyEscape, true);
  EXPECT_EQ(RunShow(), 0);
  EXPECT_EQ(platform.Messages(),
            (std::vector<std::string>{"Gift for Anna|Keys O and P change the speed.\r\n\r\nAbout 4 minutes.",
                                      "The End|Thank you for watching!"}));
  EXPECT_EQ(platform.Find("Message Gift for Anna") + 1, platform.Find("OpenScreen"));
}

}  // namespace
