// The author's photo folder: every file looked at and each one left out named with its reason,
// natural order, HEIC and WebP from Debian's own tools, transparency over the fill, portraits
// whole, and a damaged photo among good ones left out (or, strictly, failing the make).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "tests/tools/PhotoFixtures.h"
#include "tools/content/kit/AuthorShow.h"
#include "tools/content/kit/PhotoFolder.h"
#include "tools/content/kit/PhotoRead.h"

namespace {

using testsupport::TempFolder;

uint32_t At(const Artwork& a, int x, int y) { return a.pixels[static_cast<size_t>(y) * a.width + x]; }
Colour ColourAt(const Artwork& a, int x, int y) { return UnpackColour(At(a, x, y)); }

// 64 x 32: left half red, right half blue.
Artwork RedBlue() {
  Artwork art = MakeArtwork(64, 32, {0, 0, 255});
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) SetPixel(art, x, y, {255, 0, 0});
  return art;
}

TEST(AuthorPhotos, NaturalOrderCountsNumbersByValue) {
  std::vector<std::string> names = {"photo10.jpg", "Photo2.jpg", "photo1.jpg", "photo12.jpg", "photo11.jpg",
                                    "photo02b.jpg", "album.jpg", "photo3.JPG"};
  std::sort(names.begin(), names.end(), NaturalLess);
  EXPECT_EQ(names, (std::vector<std::string>{"album.jpg", "photo1.jpg", "Photo2.jpg", "photo02b.jpg", "photo3.JPG",
                                             "photo10.jpg", "photo11.jpg", "photo12.jpg"}));
}

TEST(AuthorPhotos, EveryFileIsLookedAtAndTheOnesLeftOutAreNamed) {
  TempFolder folder;
  for (int i = 1; i <= 12; ++i) folder.Write("photo" + std::to_string(i) + ".jpg", EncodeJpeg(RedBlue()));
  folder.Write("scan.bmp", testsupport::SolidBmp24(8, 8, 0x336699));
  folder.Write("named-wrong.txt", EncodePng(RedBlue()));  // a PNG, whatever its name says
  folder.WriteText("readme.txt", "hello");
  folder.WriteText("animation.gif", "GIF89a....");
  folder.WriteText(".DS_Store", "system");
  const PhotoFolder listing = ListPhotos(folder.path().string());
  std::vector<std::string> names;
  for (const std::string& p : listing.photos) names.push_back(FileNameOf(p));
  EXPECT_EQ(names, (std::vector<std::string>{"named-wrong.txt", "photo1.jpg", "photo2.jpg", "photo3.jpg",
                                             "photo4.jpg", "photo5.jpg", "photo6.jpg", "photo7.jpg", "photo8.jpg",
                                             "photo9.jpg", "photo10.jpg", "photo11.jpg", "photo12.jpg", "scan.bmp"}));
  ASSERT_EQ(listing.skipped.size(), 2u);
  EXPECT_EQ(listing.skipped[0], "animation.gif: a GIF picture: save it as JPEG or PNG");
  EXPECT_EQ(listing.skipped[1], "readme.txt: not a picture");
}

// HEIC (heif-enc, libheif-examples) and WebP (cwebp, webp) as phones and the web save them.
struct ToolCase {
  const char* name;
  const char* tool;
  PhotoFormat format;
  const char* command;  // %IN% and %OUT%
  bool keepsOrientation;  // the tool carries the JPEG's EXIF orientation into its file
};

TEST(AuthorPhotos, HeicAndWebpFromDebiansToolsAreReadUpright) {
#ifdef _WIN32
  GTEST_SKIP() << "Debian's tools run on Linux";
#endif
  const ToolCase cases[] = {
      {"HEIC", "heif-enc", PhotoFormat::heic, "heif-enc -q 90 -o '%OUT%' '%IN%'", false},
      {"WebP", "cwebp", PhotoFormat::webp, "cwebp -q 90 -metadata exif '%IN%' -o '%OUT%'", true},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!HaveTool(c.tool)) {
      ADD_FAILURE() << c.tool << " is not installed (see the README's install command)";
      continue;
    }
    TempFolder folder;
    folder.Write("in.jpg", JpegWithOrientation(RedBlue(), 6, false));
    std::string command = c.command;
    command.replace(command.find("%IN%"), 4, folder.PathOf("in.jpg"));
    command.replace(command.find("%OUT%"), 5, folder.PathOf("out"));
    ASSERT_TRUE(RunTool(command)) << command;
    std::vector<uint8_t> head(32);
    {
      std::ifstream in(folder.PathOf("out"), std::ios::binary);
      in.read(reinterpret_cast<char*>(head.data()), 32);
    }
    EXPECT_EQ(SniffPhotoFormat(head.data(), head.size()), c.format);
    Photo photo;
    std::string error;
    if (!CanReadPhotoFormat(c.format)) {
      EXPECT_FALSE(ReadPhoto(folder.PathOf("out"), photo, error));
      EXPECT_NE(error.find("built without"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(ReadPhoto(folder.PathOf("out"), photo, error)) << error;
    const Artwork& p = photo.picture;
    if (c.keepsOrientation) {
      // Turned a quarter clockwise: the red left half is now on top.
      ASSERT_EQ(p.width, 32);
      ASSERT_EQ(p.height, 64);
      EXPECT_GT(ColourAt(p, 16, 8).r, 180);
      EXPECT_GT(ColourAt(p, 16, 56).b, 180);
    } else {
      ASSERT_EQ(p.width, 64);
      ASSERT_EQ(p.height, 32);
      EXPECT_GT(ColourAt(p, 8, 16).r, 180);
      EXPECT_GT(ColourAt(p, 56, 16).b, 180);
    }
    EXPECT_EQ(photo.opacity.width, 0) << "solid";
  }
}

TEST(AuthorPhotos, TransparencyShowsTheFillNotWhatWasErased) {
  TempFolder folder;
  // Magenta everywhere, but the right half erased (clear): cover shows black there, contain its
  // blurred fill, the card its paper; never the magenta.
  const Artwork magenta = MakeArtwork(640, 480, {255, 0, 255});
  folder.Write("cut.png", PngWithAlpha(magenta, [](int x, int) { return x < 320 ? 255 : 0; }));
  Photo photo;
  std::string error;
  ASSERT_TRUE(ReadPhoto(folder.PathOf("cut.png"), photo, error)) << error;
  ASSERT_EQ(photo.opacity.width, 640);
  const Artwork cover = FitPhoto(photo, 640, 480, PhotoFit::cover);
  EXPECT_EQ(At(cover, 100, 240), 0xFF00FFu);
  EXPECT_EQ(At(cover, 500, 240), 0u);
  const Artwork contain = FitPhoto(photo, 640, 480, PhotoFit::contain);
  EXPECT_EQ(At(contain, 100, 240), 0xFF00FFu);
  const Colour fill = ColourAt(contain, 500, 240);
  EXPECT_LT(fill.r, 200) << "the fill is dimmed, not the erased magenta";
  const Artwork card = MakePhotoCard(photo);
  const Colour paper = ColourAt(card, card.width - 40, card.height / 2);
  EXPECT_GT(paper.g, 200) << "the card's paper shows through";
}

TEST(AuthorPhotos, PortraitsAndPanoramasAreShownWhole) {
  struct FitCase {
    int width, height;
    PhotoFit fit;
  };
  const FitCase cases[] = {{4000, 3000, PhotoFit::cover},   {6000, 4000, PhotoFit::cover},
                           {1920, 1080, PhotoFit::cover},   {3000, 4000, PhotoFit::contain},
                           {1080, 1920, PhotoFit::contain}, {6000, 2000, PhotoFit::contain},
                           {1000, 1000, PhotoFit::cover}};
  for (const FitCase& c : cases)
    EXPECT_EQ(AutomaticFit(c.width, c.height), c.fit) << c.width << " x " << c.height;
  // A portrait whose head (a red band) is in the top tenth: automatic shows it whole; cover, when
  // asked for, still keeps the head and loses more of the bottom.
  Artwork portrait = MakeArtwork(300, 400, {40, 120, 40});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) SetPixel(portrait, x, y, {230, 20, 20});
  const Artwork whole = FitPhoto(portrait, 640, 480, PhotoFit::automatic);
  EXPECT_GT(ColourAt(whole, 320, 10).r, 200) << "the head at the top of the screen";
  const Artwork cover = FitPhoto(portrait, 640, 480, PhotoFit::cover);
  EXPECT_GT(ColourAt(cover, 320, 2).r, 200) << "a crop biased to the upper part keeps the head";
}

TEST(AuthorPhotos, ADamagedPhotoIsLeftOutUnlessStrict) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "photos");
  for (int i = 1; i <= 3; ++i) folder.Write("photos/p" + std::to_string(i) + ".jpg", EncodeJpeg(RedBlue()));
  std::vector<uint8_t> broken = EncodeJpeg(RedBlue());
  broken.resize(broken.size() / 3);
  folder.Write("photos/p2.jpg", broken);
  AuthorMaterial m;
  m.photos = folder.PathOf("photos");
  MakeOutcome outcome;
  MakeAuthorShowFiles(m, outcome);
  EXPECT_TRUE(outcome.errors.empty()) << outcome.errors.front();
  ASSERT_EQ(outcome.warnings.size(), 1u);
  EXPECT_NE(outcome.warnings[0].find("p2.jpg"), std::string::npos) << outcome.warnings[0];
  const auto said = std::find_if(outcome.notes.begin(), outcome.notes.end(), [](const std::string& n) {
    return n.find("2 photos for the backgrounds, in this order: p1.jpg, p3.jpg") != std::string::npos;
  });
  EXPECT_NE(said, outcome.notes.end());
  m.strict = true;
  MakeOutcome strict;
  MakeAuthorShowFiles(m, strict);
  ASSERT_EQ(strict.errors.size(), 1u);
  EXPECT_NE(strict.errors[0].find("p2.jpg"), std::string::npos);
}

TEST(AuthorPhotos, OnePhotoIsOnePhoto) {
  TempFolder folder;
  folder.Write("only.jpg", EncodeJpeg(RedBlue()));
  AuthorMaterial m;
  m.photos = folder.path().string();
  MakeOutcome outcome;
  MakeAuthorShowFiles(m, outcome);
  ASSERT_TRUE(outcome.errors.empty());
  EXPECT_NE(std::find(outcome.notes.begin(), outcome.notes.end(),
                      "1 photo for the backgrounds, in this order: only.jpg"),
            outcome.notes.end());
}

}  // namespace
