// giftshow-render's command line: bad ones end with exit code 2 before anything runs.
#include <gtest/gtest.h>

#include "render/RenderRuns.h"
#include "support/TestFiles.h"

namespace {

using testsupport::Render;
using testsupport::TempFolder;

// Each case runs the program once and checks three things: exit code 2, the expected word on
// standard error, and nothing on standard output.
TEST(RenderOptions, BadCommandLinesEndWithCodeTwoAndSayWhy) {
  TempFolder folder;
  // Kept apart from the working folder, because Render stores the caught output here and the
  // working folder must still be empty at the end.
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  // The arguments, then a word the message must contain. It is not always the option given:
  // --scale without --video has to name --video, and a size limit on a .webm has to name MP4.
  const char* cases[][2] = {
      {"--frames 0", "--frames"},
      {"--frames 12x", "--frames"},
      {"--frames 010x", "--frames"},
      {"--fps 1001", "--fps"},
      {"--seed 4294967296", "--seed"},
      {"--key 5:256:down", "--key"},
      {"--key 5:1:pressed", "--key"},
      {"--png 0:a.png", "--png"},
      {"--png 5:", "--png"},
      {"--wav", "--wav"},
      {"--scale 2", "--video"},
      {"--video a.mp4 --scale 5", "--scale"},
      {"--video a.mp4 --quality 52", "--quality"},
      {"--video a.webm --quality 64", "--quality"},
      {"--max-size 20M", "--video"},
      {"--video a.mp4 --max-size 20X", "--max-size"},
      {"--video a.mp4 --max-size 0", "--max-size"},
      {"--video a.mp4 --max-size M", "--max-size"},
      {"--video a.webm --max-size 20M", "MP4"},
      {"--video a.mp4 --for fax", "--for"},
      {"--video a.mp4 --for email --max-size 20M", "--for"},
      {"--video a.mp4 --audio-bitrate 8", "--audio-bitrate"},
      {"--video a.mp4 --audio-bitrate 64kbit", "--audio-bitrate"},
      {"--colour red", "--colour"},
      {"stray", "stray"},
  };
  for (const auto& [args, named] : cases) {
    SCOPED_TRACE(args);
    const auto run = Render(folder.path().string(), args, scratch);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(RenderOptions, HelpListsTheOptionsAndEndsWithCodeZero) {
  TempFolder folder;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  // The help is expected on standard output, unlike the complaints about bad command lines.
  const auto run = Render(folder.path().string(), "--help", scratch);
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option : {"--frames", "--fps", "--seed", "--key", "--png", "--wav", "--trace", "--video", "--scale",
                             "--quality", "--max-size", "--for", "--audio-bitrate", "email|whatsapp|signal|telegram"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(RenderOptions, RepeatedOptionsAddUpOrTheLastCounts) {
  TempFolder folder;
  TempFolder scratch(TempFolder::kElsewhere, "scratch");
  // Of two --frames the later 3 counts, while both --png requests are carried out. No --fps is
  // given, so the trace has to show the default of 100.
  const auto run = Render(folder.path().string(),
                          "--frames 9 --frames 3 --seed 7 --png 1:a.png --png 2:b.png --trace", scratch);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("seed=7 fps=100"), std::string::npos) << run.out;
  // The space after the 3 keeps a longer number such as 30 from matching.
  EXPECT_NE(run.out.find("frames=3 "), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "a.png"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "b.png"));
}

}  // namespace
