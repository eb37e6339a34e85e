// LoadPicture on missing, unreadable and damaged files: what stays, what is emptied, nothing crashes.
#include <filesystem>

#include "canvas_fixture.h"
#include "platform/files/Utf8Path.h"

using namespace canvas_fixture;

namespace {

// Each test starts with a 2 x 2 picture under number 4, so it can tell a load that left the old
// picture alone from one that emptied the number. A file that cannot be opened leaves it; one that
// opens but is refused empties it.
class LoadPictureTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Load(4, 2, 2, Numbered(2, 2));
  }
};

TEST_F(LoadPictureTest, MissingFileChangesNothing) {
  EXPECT_FALSE(LoadPicture(4, Utf8String(Scratch() / "no such file.scr").c_str(), kLoadOrdinary));
  EXPECT_TRUE(PictureLoaded(4));
  EXPECT_EQ(GetPictureWidth(4), 2);
  // Number 9 held nothing before, so a failed load must not leave it looking loaded either.
  EXPECT_FALSE(LoadPicture(9, Utf8String(Scratch() / "no such file.scr").c_str(), kLoadOrdinary));
  EXPECT_FALSE(PictureLoaded(9));
}

TEST_F(LoadPictureTest, FolderCannotBeOpenedAsAPictureAndChangesNothing) {
  EXPECT_FALSE(LoadPicture(4, Utf8String(Scratch()).c_str(), kLoadOrdinary));
  EXPECT_TRUE(PictureLoaded(4));
}

TEST_F(LoadPictureTest, FormatIsRecognisedByContentNotByName) {
  // The bytes are a BMP under a JPEG's name. Width 3 in place of the old 2 shows that the new
  // picture took over.
  const std::string path = WriteFile("looks like.jpg", MakeBmp(3, 1, {1, 2, 3}));
  EXPECT_TRUE(LoadPicture(4, path.c_str(), kLoadTexture));
  EXPECT_EQ(GetPictureWidth(4), 3);
  EXPECT_EQ(PictureMode(4), 4);
}

// Offsets 18, 22 and 30 are the width, height and compression fields of a BMP header. In "too many
// bytes" each side of 16384 is within the limit, but the pixels at four bytes each would take 1
// GiB.
Bytes Damaged(const char* what) {
  Bytes good = MakeBmp(4, 4, Numbered(4, 4));
  const std::string w = what;
  if (w == "empty") return {};
  if (w == "truncated") return Bytes(good.begin(), good.begin() + 70);
  if (w == "header only") return Bytes(good.begin(), good.begin() + 54);
  if (w == "rle") { good[30] = 1; return good; }
  if (w == "lies about width") { Put32(good, 18, 4000); return good; }
  if (w == "lies about height") { Put32(good, 22, 0x7FFFFFFF); return good; }
  if (w == "side above limit") { Put32(good, 18, kMaxPictureSide + 1); return good; }
  if (w == "too many bytes") { Put32(good, 18, 16384); Put32(good, 22, 16384); return good; }
  if (w == "zero width") { Put32(good, 18, 0); return good; }
  if (w == "garbage") return Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
  if (w == "jpeg start only") return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
  if (w == "png signature only") return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ADD_FAILURE() << "no such case " << what;
  return good;
}

TEST_F(LoadPictureTest, FileThatIsNoAcceptablePictureEmptiesTheNumber) {
  // Without both decoders the two stub files would be refused for their format alone, before their
  // damage mattered.
  AddJpegDecoder();
  AddPngDecoder();
  const char* cases[] = {"empty",          "truncated",         "header only",
                         "rle",            "lies about width",  "lies about height",
                         "side above limit", "too many bytes",   "zero width",
                         "garbage",        "jpeg start only",   "png signature only"};
  for (const char* what : cases) {
    SCOPED_TRACE(what);
    // The case before emptied number 4; unless it is filled again, the checks below would pass
    // without proving anything.
    Load(4, 2, 2, Numbered(2, 2));
    const std::string path = WriteFile("damaged.scr", Damaged(what));
    EXPECT_FALSE(LoadPicture(4, path.c_str(), kLoadOrdinary));
    EXPECT_FALSE(PictureLoaded(4));
    EXPECT_EQ(GetPictureWidth(4), 0);
    DrawPicture(4, 0, 0);
    EXPECT_EQ(CountNot(0), 0);
  }
}

TEST_F(LoadPictureTest, FileAboveTheReadLimitIsRefusedWithoutReadingIt) {
  // A sparse file: 600 MiB long, no blocks on disk.
  const std::string path = WriteFile("huge.scr", MakeBmp(2, 2, Numbered(2, 2)));
  // The front of the file is still a good 2 x 2 BMP, so only its length can cause the refusal.
  std::filesystem::resize_file(Utf8Path(path), 600ull * 1024 * 1024);
  EXPECT_FALSE(LoadPicture(4, path.c_str(), kLoadOrdinary));
  EXPECT_FALSE(PictureLoaded(4));
}

TEST_F(LoadPictureTest, NumbersOutsideTheRegistryLoadNothing) {
  // The file itself is good, so each refusal comes from the number or the null path. A null path
  // counts as a file never opened: number 4 keeps its picture.
  const std::string path = WriteFile("one.scr", MakeBmp(1, 1, {7}));
  EXPECT_FALSE(LoadPicture(-1, path.c_str(), kLoadOrdinary));
  EXPECT_FALSE(LoadPicture(1 << 30, path.c_str(), kLoadOrdinary));
  EXPECT_FALSE(PictureLoaded(1 << 30));
  EXPECT_FALSE(LoadPicture(4, nullptr, kLoadOrdinary));
  EXPECT_TRUE(PictureLoaded(4));
}

}  // namespace
