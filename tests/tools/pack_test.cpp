// giftshow-pack's parts: which files of a folder go into the page, and the page holding them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/TimingModule.h"
#include "tools/pack/ShowPack.h"

namespace {
using testsupport::TempFolder;

const std::string kPlayer =
    "<html><body><script type=\"application/json\" id=\"gift-files\">{\"files\":[]}</script>"
    "<script>player()</script></body></html>";

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ShowPack, Base64MatchesTheStandardAndRejectsMalformedText) {
  const struct {
    std::string plain, encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
               {std::string("\xff\xfe\x00\x80", 4), "//4AgA=="}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> plain(c.plain.begin(), c.plain.end());
    EXPECT_EQ(Base64Encode(plain), c.encoded);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(c.encoded, back)) << c.encoded;
    EXPECT_EQ(back, plain);
  }
  std::vector<uint8_t> out;
  for (const char* bad : {"Zg=", "Z===x", "Zm9v!A==", "=Zm9"}) EXPECT_FALSE(Base64Decode(bad, out)) << bad;
}

TEST(ShowPack, FolderGivesWhatTheShowReadsUnderNamesThePageCanHold) {
#ifdef _WIN32
  GTEST_SKIP() << "raw code page 1251 names are names in the system's own code page on Windows";
#endif
  TempFolder folder;
  folder.WriteText("text", "hello +*&");
  folder.WriteText("cace.scr", "picture");
  folder.WriteText("soundtrack.xm", "module");
  folder.WriteText("giftshow", "a program, not read by the show");
  folder.WriteText("notes.txt", "not read either");
  folder.WriteText("\xE0.scr", "raw a");            // code page 1251 name, no UTF-8 twin: taken as а.scr
  folder.WriteText("\xB8.scr", "raw yo, old");      // has a UTF-8 twin: the twin wins
  folder.WriteText("\xD1\x91.scr", "utf-8 yo");     // ё.scr
  folder.WriteText("\x98.scr", "no character");     // neither UTF-8 nor a glyph byte
  std::filesystem::create_directory(folder.path() / "sub.scr");

  ShowFolder show;
  std::string error;
  ASSERT_TRUE(ReadShowFolder(folder.path().string(), show, error)) << error;
  std::vector<std::string> names;
  for (const PackedFile& f : show.files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"cace.scr", "soundtrack.xm", "text", "\xD0\xB0.scr", "\xD1\x91.scr"}));
  EXPECT_EQ(show.files[3].bytes, Bytes("raw a"));
  EXPECT_EQ(show.files[4].bytes, Bytes("utf-8 yo"));
  ASSERT_EQ(show.skipped.size(), 2u);
  EXPECT_EQ(show.skipped[0].rfind("sub.scr:", 0), 0u) << show.skipped[0];
  EXPECT_EQ(show.skipped[1].rfind("\x98.scr:", 0), 0u) << show.skipped[1];

  EXPECT_FALSE(ReadShowFolder(folder.PathOf("text"), show, error));
  EXPECT_FALSE(ReadShowFolder(folder.PathOf("missing"), show, error));
}

TEST(ShowPack, ModulesThePlayerRejectsAreLeftOut) {
  ShowFolder show;
  show.files = {{"final.xm", WriteXm(testsupport::TimingModule({0}, {4}, 1, 250))},
                {"soundtrack.xm", Bytes("Extended Module: but nothing after")},
                {"text", Bytes("not a module, not checked as one")}};
  LeaveOutUnplayableModules(show);
  ASSERT_EQ(show.files.size(), 2u);
  EXPECT_EQ(show.files[0].name, "final.xm");
  EXPECT_EQ(show.files[1].name, "text");
  ASSERT_EQ(show.skipped.size(), 1u);
  EXPECT_EQ(show.skipped[0].rfind("soundtrack.xm:", 0), 0u);
}

TEST(ShowPack, PageHoldsEveryFileAndNothingElseChanges) {
  std::vector<PackedFile> files = {
      {"a</script>.scr", {0, 1, 2, 255}},  // a name that would end the script element
      {"q\"\\.xm", Bytes("module bytes")},
      {"text", {}},
  };
  std::string page, error;
  ASSERT_TRUE(PackShowPage(kPlayer, files, page, error)) << error;
  EXPECT_EQ(page.find("</script>.scr"), std::string::npos);
  EXPECT_EQ(page.substr(0, 12), "<html><body>");
  EXPECT_NE(page.find("<script>player()</script></body></html>"), std::string::npos);
  std::vector<PackedFile> back;
  ASSERT_TRUE(UnpackShowPage(page, back, error)) << error;
  ASSERT_EQ(back.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].name, files[i].name);
    EXPECT_EQ(back[i].bytes, files[i].bytes);
  }
  // A packed page is no longer a player page, nor is any other page.
  std::string again;
  EXPECT_FALSE(PackShowPage(page, files, again, error));
  EXPECT_FALSE(PackShowPage("<html></html>", files, again, error));
}
// The bytes a file is stored as in a packed page, and whether deflated (the page inflates those).
bool StoredBytes(const std::string& page, const std::string& name, std::vector<uint8_t>& bytes, bool& deflated) {
  const std::string head = "{\"name\":\"" + name + "\",\"";
  const size_t at = page.find(head);
  if (at == std::string::npos) return false;
  const size_t key = at + head.size(), colon = page.find("\":\"", key), end = page.find('"', colon + 3);
  deflated = page.compare(key, colon - key, "deflated") == 0;
  return Base64Decode(page.substr(colon + 3, end - colon - 3), bytes);
}

TEST(ShowPack, FilesThatShrinkAreStoredDeflatedTheRestAsTheyAre) {
  std::string music;
  for (int i = 0; i < 2000; ++i) music += "pattern " + std::to_string(i % 17) + ";";
  std::vector<uint8_t> noise(5000);
  std::mt19937 random(7);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  const std::vector<PackedFile> files = {{"a.xm", Bytes(music)}, {"b.scr", noise}, {"text", Bytes("hi")}};
  std::string page, again, error;
  ASSERT_TRUE(PackShowPage(kPlayer, files, page, error)) << error;
  ASSERT_TRUE(PackShowPage(kPlayer, files, again, error)) << error;
  EXPECT_EQ(page, again);  // the same show makes the same page

  // What the page inflates is zlib's format, whole: zlib alone gives the file back.
  std::vector<uint8_t> stored;
  bool deflated = false;
  ASSERT_TRUE(StoredBytes(page, "a.xm", stored, deflated));
  EXPECT_TRUE(deflated);
  EXPECT_LT(stored.size(), music.size() / 4);
  std::vector<uint8_t> inflated(music.size());
  uLongf size = inflated.size();
  ASSERT_EQ(uncompress(inflated.data(), &size, stored.data(), static_cast<uLong>(stored.size())), Z_OK);
  EXPECT_EQ(size, music.size());
  EXPECT_EQ(inflated, Bytes(music));
  for (const char* name : {"b.scr", "text"}) {
    ASSERT_TRUE(StoredBytes(page, name, stored, deflated)) << name;
    EXPECT_FALSE(deflated) << name;
  }
  EXPECT_EQ(stored, Bytes("hi"));

  std::vector<PackedFile> back;
  ASSERT_TRUE(UnpackShowPage(page, back, error)) << error;
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].bytes, Bytes(music));
  EXPECT_EQ(back[1].bytes, noise);

  // A deflated file cut short, or with its checksum broken, is refused rather than read back wrong.
  const size_t data = page.find("\"deflated\":\"") + 12;
  const size_t end = page.find('"', data);
  std::vector<uint8_t> cut;
  ASSERT_TRUE(StoredBytes(page, "a.xm", cut, deflated));
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>(cut.begin(), cut.end() - 5), [&] { auto b = cut; b.back() ^= 1; return b; }()}) {
    const std::string broken = page.substr(0, data) + Base64Encode(bad) + page.substr(end);
    EXPECT_FALSE(UnpackShowPage(broken, back, error));
  }
}
}  // namespace
