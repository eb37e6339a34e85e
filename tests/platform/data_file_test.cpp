// Data files that are no plain files: folders, named pipes, endless devices and files past their
// cap are refused at once by every loader, and the reader never holds more than its cap.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/files/DataFile.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/OddFiles.h"
#include "support/TestFiles.h"
#include "support/TimingModule.h"
#include "tools/content/writers/XmWriter.h"

namespace {

using testsupport::HangGuard;
using testsupport::OddFile;
using testsupport::TempFolder;

class OddDataFileTest : public ::testing::TestWithParam<OddFile> {
 protected:
  void SetUp() override {
    odd = folder.PathOf("odd");
    testsupport::MakeOddFile(GetParam(), odd);
  }
  void TearDown() override {
    ReleaseMusic();
    CloseAllFiles();
  }
  HeadlessPlatform platform;
  RunContext run{&platform};
  TempFolder folder;
  std::string odd;
  HangGuard guard{20};  // a pipe would block in open() and a device would be read for ever
};

TEST_P(OddDataFileTest, IsNoModuleAndTheModuleInTheSlotPlaysOn) {
  const std::string good = folder.Write("good.xm", WriteXm(testsupport::TimingModule({0, 1}, {4, 4}, 1, 250)));
  ASSERT_TRUE(StartMusic());
  ASSERT_TRUE(LoadMusic(0, good.c_str()));
  PlayMusic(0);
  for (int i = 0; i < 5; ++i) platform.FrameDone();
  EXPECT_FALSE(LoadMusic(0, odd.c_str()));
  EXPECT_FALSE(LoadMusic(1, odd.c_str()));
  platform.FrameDone();
  EXPECT_EQ(GetMusicPosition(), 1);
  EXPECT_EQ(GetMusicRow(), 1);
}

TEST_P(OddDataFileTest, IsNoPicture) {
  const std::string good = folder.Write("good.scr", testsupport::SolidBmp24(4, 3, 0x336699));
  ASSERT_TRUE(LoadPicture(5, good.c_str(), kLoadOrdinary));
  EXPECT_FALSE(LoadPicture(5, odd.c_str(), kLoadOrdinary));
  // A file that cannot be opened leaves the number's picture; a regular file that opens but is too
  // large to be a picture empties it, as any other file that is no picture does.
  const bool opens = GetParam() == OddFile::kHugeSparseFile;
  EXPECT_EQ(GetPictureWidth(5), opens ? 0 : 4);
  EXPECT_FALSE(LoadPicture(6, odd.c_str(), kLoadTexture));
  EXPECT_EQ(GetPictureWidth(6), 0);
}

TEST_P(OddDataFileTest, TextFileReadsAnEmptyLineWithoutWaiting) {
  OpenTextFile(0, odd.c_str());
  EXPECT_EQ(ReadTextLine(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddDataFileTest, ::testing::ValuesIn(testsupport::kOddFiles),
                         testsupport::OddFileTestName);

TEST(ReadDataFileTest, ReadsUpToTheCapAndRefusesOneByteMore) {
  TempFolder folder;
  std::vector<uint8_t> content(1000);
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7);
  const std::string path = folder.Write("thousand", content);
  std::vector<uint8_t> bytes = {1, 2, 3};
  EXPECT_EQ(ReadDataFile(path.c_str(), 1000, bytes), DataFileRead::kRead);
  EXPECT_EQ(bytes, content);
  EXPECT_EQ(ReadDataFile(path.c_str(), 999, bytes), DataFileRead::kTooLarge);
  EXPECT_TRUE(bytes.empty());
  const std::string empty = folder.Write("empty", {});
  bytes = {1};
  EXPECT_EQ(ReadDataFile(empty.c_str(), 0, bytes), DataFileRead::kRead);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadDataFile(folder.PathOf("missing").c_str(), 1000, bytes), DataFileRead::kCannotOpen);
  EXPECT_EQ(ReadDataFile(nullptr, 1000, bytes), DataFileRead::kCannotOpen);
  EXPECT_EQ(ReadDataFile("", 1000, bytes), DataFileRead::kCannotOpen);
}

TEST(ReadDataFileTest, AFileLongerThanItsStatedSizeIsStillHeldToTheCap) {
  // The kernel's status files claim a size of 0 and hold a few hundred bytes.
  const char* status = "/proc/self/status";
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadDataFile(status, 1u << 20, bytes), DataFileRead::kRead);
  ASSERT_GT(bytes.size(), 100u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "Name:");
  EXPECT_EQ(ReadDataFile(status, 100, bytes), DataFileRead::kTooLarge);
  EXPECT_TRUE(bytes.empty());
}

#ifndef _WIN32  // links and descriptor flags are POSIX matters
TEST(ReadDataFileTest, ALinkToARegularFileIsFollowed) {
  TempFolder folder;
  const std::string target = folder.Write("target.scr", testsupport::SolidBmp24(2, 2, 0xFF0000));
  const std::string link = folder.PathOf("link.scr");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadDataFile(link.c_str(), kMaxPictureFileBytes, bytes), DataFileRead::kRead);
  EXPECT_EQ(bytes.size(), 54u + 2 * 8);
  HeadlessPlatform platform;
  RunContext run(&platform);
  EXPECT_TRUE(LoadPicture(0, link.c_str(), kLoadOrdinary));
  EXPECT_EQ(GetPictureWidth(0), 2);
}

TEST(ReadDataFileTest, OpenedDescriptorsBlockAndCloseOnExec) {
  TempFolder folder;
  const std::string path = folder.WriteText("plain", "x");
  const int fd = OpenDataFile(path.c_str());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  close(fd);
  EXPECT_FALSE(CreateEmptyDataFile(path.c_str())) << "an existing file is left alone";
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadDataFile(path.c_str(), 10, bytes), DataFileRead::kRead);
  EXPECT_EQ(bytes, std::vector<uint8_t>{'x'});
}
#endif

}  // namespace
