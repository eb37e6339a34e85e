// giftshow-make as a person runs it: it says how long the show lasts and warns of a long one,
// writes the gift's own messages with that length, tells what a remake without the author's
// material replaces, and says why a folder cannot be written.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TestFiles.h"

namespace {

using testsupport::TempFolder;

struct MakeRun {
  int code = -1;
  std::string out, err;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

MakeRun Make(const TempFolder& scratch, const std::string& arguments) {
  MakeRun run;
#ifndef _WIN32
  const std::string out = scratch.PathOf("out.txt"), err = scratch.PathOf("err.txt");
  const int status = std::system((std::string(GIFTSHOW_MAKE) + " " + arguments + " >" + out + " 2>" + err).c_str());
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
#endif
  return run;
}

TEST(MakeCommand, TellsTheLengthWarnsOfALongShowAndOfWhatARemakeReplaces) {
#ifdef _WIN32
  GTEST_SKIP() << "the command's output is read through the POSIX shell";
#endif
  TempFolder scratch;
  std::string words;
  while (words.size() < 5000) words += "Dear Grandma, we remember every summer with you and every song. ";
  scratch.WriteText("long.txt", words);
  const std::string gift = scratch.PathOf("gift");
  const MakeRun made = Make(scratch, "--message " + scratch.PathOf("long.txt") + " --title 'Gift for Grandma' " + gift);
  ASSERT_EQ(made.code, 0) << made.err;
  // 5,000 characters scroll for about 40 minutes at 60 frames a second.
  EXPECT_NE(made.out.find("the show lasts about 4"), std::string::npos) << made.out;
  EXPECT_NE(made.err.find("warning: the show is long: 4"), std::string::npos) << made.err;
  const std::string messages = Slurp(std::filesystem::path(gift) / "messages.txt");
  EXPECT_NE(messages.find("[opening]\nGift for Grandma\n"), std::string::npos) << messages;
  EXPECT_NE(messages.find("This gift lasts about 4"), std::string::npos) << messages;
  EXPECT_EQ(messages.find("{length}"), std::string::npos) << messages;
  EXPECT_NE(made.out.find("from the default show: the backgrounds"), std::string::npos) << made.out;

  // The same folder again without the message: the default show's words replace the author's,
  // and the show's own messages come back.
  const MakeRun again = Make(scratch, gift);
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_NE(again.err.find("held its own message: replaced by the default show's (give --message"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(again.err.find("warning: the show is long"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(gift) / "messages.txt"));

  scratch.WriteText("a-file", "x");
  const MakeRun file = Make(scratch, scratch.PathOf("a-file") + " --force");
  EXPECT_EQ(file.code, 1);
  EXPECT_NE(file.err.find("could not write every file into " + scratch.PathOf("a-file") + ": it is a file, not a folder"),
            std::string::npos)
      << file.err;
}

}  // namespace
