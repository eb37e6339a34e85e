// The text file: line ends, zero bytes, long lines, a missing file created empty, never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) { return temp.WriteText("text", bytes); }
  static std::string Contents(const std::string& path) {
    // Binary mode keeps CR LF pairs as they are on Windows, so the bytes compare exactly.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testsupport::TempFolder temp;
  // Must stay below temp, from which it is initialized.
  const fs::path folder = temp.path();
  RunContext run_;  // dropped before the folder: its files are closed by then
};

// One file's bytes and the texts expected from the first two reads; an empty second also stands
// for reading at the end of the file.
struct LineCase {
  const char* name;
  std::string bytes;
  std::string first;
  std::string second;
};

// Test names and failure lines show the case by its name, not as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineTest : public TextFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, LineEndsAtCrLfZeroOrEndOfFile) {
  const LineCase& c = GetParam();
  OpenTextFile(0, Write(c.bytes).c_str());
  EXPECT_EQ(ReadTextLine(), c.first) << c.name;
  EXPECT_EQ(ReadTextLine(), c.second) << c.name;
}

// CR LF counts as one line end, but CR CR and LF CR count as two, which makes the second line
// empty. After a lone CR the next byte belongs to the next line, so "second" keeps its s. The zero
// byte case passes its length, 6, because a string built from the bare literal would stop at "ab".
INSTANTIATE_TEST_SUITE_P(
    TextFile, LineTest,
    ::testing::Values(
        LineCase{"CrLf", "first\r\nsecond\r\n", "first", "second"},
        LineCase{"Lf", "first\nsecond", "first", "second"},
        LineCase{"LoneCrKeepsTheNextByte", "first\rsecond", "first", "second"},
        LineCase{"CrCrIsTwoLineEnds", "first\r\rsecond", "first", ""},
        LineCase{"LfCrIsTwoLineEnds", "first\n\rsecond", "first", ""},
        LineCase{"NoLineEnd", "whole \xE0\xE1\xE2 text+*&", "whole \xE0\xE1\xE2 text+*&", ""},
        LineCase{"ZeroByteEndsTheLine", std::string("ab\0cd\n", 6), "ab", "cd"},
        LineCase{"EmptyFile", "", "", ""},
        LineCase{"LineEndFirst", "\r\nsecond", "", "second"}),
    [](const auto& info) { return std::string(info.param.name); });

// A read gives at most kTextBufferSize - 1 characters and leaves the rest for the next one. Here
// the line is 1000 longer than the buffer, so the second read gives the remaining 1001.
TEST_F(TextFileTest, LongLineIsCutAtTheBuffer) {
  const std::string line(kTextBufferSize + 1000, 'x');
  OpenTextFile(0, Write(line + "\n").c_str());
  EXPECT_EQ(ReadTextLine().size(), static_cast<size_t>(kTextBufferSize - 1));
  EXPECT_EQ(ReadTextLine().size(), line.size() - (kTextBufferSize - 1)) << "goes on from the cut";
  // A line exactly filling the buffer fits whole.
  OpenTextFile(0, Write(std::string(kTextBufferSize - 1, 'y') + "\nz").c_str());
  EXPECT_EQ(ReadTextLine(), std::string(kTextBufferSize - 1, 'y'));
  // The line end after a line that just fits is consumed with it; otherwise an empty line would
  // come before "z".
  EXPECT_EQ(ReadTextLine(), "z");
}

TEST_F(TextFileTest, MissingFileIsCreatedEmpty) {
  // Nothing has been written under this name, so the file found below was made by OpenTextFile.
  const std::string path = (folder / "text").string();
  OpenTextFile(0, path.c_str());
  EXPECT_EQ(ReadTextLine(), "");
  ASSERT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(TextFileTest, FileIsNeverChanged) {
  const std::string bytes = "line one\r\nline two\r\n";
  const std::string path = Write(bytes);
  // Taken before the first open, so that even a rewrite with the same bytes could show as a newer
  // time.
  const fs::file_time_type before = fs::last_write_time(testsupport::Utf8Path(path));
  OpenTextFile(0, path.c_str());
  EXPECT_EQ(ReadTextLine(), "line one");
  OpenTextFile(0, path.c_str());  // opening again must not truncate either
  EXPECT_EQ(ReadTextLine(), "line one");
  // Closed before comparing, so that anything held back for writing would have reached the file.
  CloseAllFiles();
  EXPECT_EQ(Contents(path), bytes);
  EXPECT_EQ(fs::last_write_time(testsupport::Utf8Path(path)), before);
}

TEST_F(TextFileTest, ReadOnlyFileIsStillRead) {
  const std::string path = Write("kept\n");
  // Leaves no write permission, so an ordinary user's open for both reading and writing would be
  // refused here.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  OpenTextFile(0, path.c_str());
  EXPECT_EQ(ReadTextLine(), "kept");
}

TEST_F(TextFileTest, NoCurrentFileGivesEmptyText) {
  EXPECT_EQ(ReadTextLine(), "") << "nothing opened yet";
  OpenTextFile(0, folder.string().c_str());  // a folder is no text file
  EXPECT_EQ(ReadTextLine(), "");
  OpenTextFile(0, (folder / "no" / "such" / "place").string().c_str());
  EXPECT_EQ(ReadTextLine(), "");
  // A missing file is created, but the folders leading to it are not.
  EXPECT_FALSE(fs::exists(folder / "no"));
  // "more" is still unread when the files are closed, so the empty text below cannot come from
  // reaching the end.
  OpenTextFile(0, Write("open\nmore").c_str());
  CloseAllFiles();
  EXPECT_EQ(ReadTextLine(), "") << "closed files are not read";
}

TEST_F(TextFileTest, FailedOpenLeavesNoCurrentFile) {
  OpenTextFile(0, Write("first\nsecond").c_str());
  EXPECT_EQ(ReadTextLine(), "first");
  // The failed open comes while "second" is still waiting; falling back to the earlier file would
  // return it.
  OpenTextFile(0, folder.string().c_str());
  EXPECT_EQ(ReadTextLine(), "") << "the earlier file is no longer current";
}

}  // namespace
