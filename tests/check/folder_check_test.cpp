// The folder check: a complete small show folder is ready; each way of breaking it is found, in
// its group, about the right file, with the right weight; the command line's exit codes.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "show/Catalogue.h"
#include "show/ShowRun.h"
#include "support/TestFiles.h"
#include "support/TimingModule.h"
#include "tools/check/FolderReport.h"
#include "tools/content/writers/PictureWriter.h"
#include "tools/content/writers/XmWriter.h"

namespace {

using testsupport::MakeBmp24;
using testsupport::SolidBmp24;
using testsupport::TempFolder;
using testsupport::Sounding;
using testsupport::TimingModule;

constexpr uint32_t kKey = 0xFEFEFE;

// A soundtrack that reaches position 9 (rows 0 and 63 seen) and then position 10, row 0, within
// a few seconds: nine one-row patterns, then 64 rows, then one.
std::vector<uint8_t> ShortSoundtrack(bool reachesTen = true) {
  std::vector<int> orders(9, 0);
  orders.push_back(1);
  if (reachesTen) orders.push_back(0);
  return WriteXm(Sounding(TimingModule(orders, {1, 64}, 2, 250)));
}

// The text: "+" early, twenty "*", "&" and blanks after it, letters that all have glyphs.
std::string GoodText() {
  std::string text = "\xE0\xE1 \xE2+\xE0";
  for (int i = 0; i < 20; ++i) text += " \xE1*";
  text += " &" + std::string(24, ' ');
  return text;
}

// Every catalogue picture, small where its role allows; glyphs keyed.
void WriteCompleteFolder(const TempFolder& folder) {
  for (const CataloguePicture& p : CataloguePictures()) {
    if (p.role == PictureRole::extraGlyph) continue;
    if (p.role == PictureRole::background || p.role == PictureRole::farewellBackground) {
      folder.Write(p.file, SolidBmp24(640, 480, 0x336699));
    } else if (p.role == PictureRole::glyph) {
      folder.Write(p.file, MakeBmp24(8, 8, [](int x, int) { return x < 4 ? kKey : 0xFF0000; }));
    } else {
      folder.Write(p.file, SolidBmp24(16, 16, 0x808080));
    }
  }
  folder.WriteText("text", GoodText() + "\r\n");
  folder.Write("soundtrack.xm", ShortSoundtrack());
  folder.Write("final.xm", WriteXm(Sounding(TimingModule({0}, {64}, 6, 125))));
}

bool Has(const FolderReport& r, const std::string& group, Severity severity, const std::string& subject,
         const std::string& words) {
  for (const Finding& f : r.findings) {
    if (f.group == group && f.severity == severity && f.subject == subject &&
        f.message.find(words) != std::string::npos)
      return true;
  }
  return false;
}

std::string Listing(const FolderReport& r) {
  std::string out;
  for (const Finding& f : r.findings)
    if (f.severity != Severity::fine) out += f.group + " " + f.subject + ": " + f.message + "\n";
  return out;
}

TEST(FolderCheck, ACompleteFolderIsReadyAndItsLengthComesFromARunOfTheShow) {
  TempFolder folder(TempFolder::kMakeCurrent);
  WriteCompleteFolder(folder);
  const FolderReport report = CheckShowFolder(folder.path().string());
  EXPECT_TRUE(report.Ready()) << Listing(report);
  for (const Finding& f : report.findings) EXPECT_EQ(f.severity, Severity::fine) << f.subject << ": " << f.message;
  ASSERT_EQ(report.soundtrack.size(), 2u);
  // Nine one-row orders at speed 2, 250 BPM: 2 ticks of 441 samples each, so order 9 starts at
  // sample 9 * 882; the greeting reads it in the frame after the one that rendered it.
  EXPECT_EQ(report.soundtrack[0].fps, 100);
  EXPECT_EQ(report.soundtrack[0].position9, 9 * 2 + 1 + 1);
  EXPECT_EQ(report.soundtrack[0].position10Row0, (9 + 64) * 2 + 1 + 1);
  EXPECT_EQ(report.soundtrack[1].position9, (9 * 882 + 734) / 735 + 1);
  ASSERT_EQ(report.lengths.size(), 2u);
  for (const ShowLength& l : report.lengths) {
    EXPECT_TRUE(l.endsOnItsOwn);
    EXPECT_GT(l.greetingFrames, report.soundtrack[0].position10Row0);
    EXPECT_GT(l.farewellFrames, 0);
  }
  EXPECT_EQ(report.lengths[0].farewellFrames, report.lengths[1].farewellFrames)
      << "the farewell counts frames, not seconds";
  const std::string text = FormatReport(report, false);
  EXPECT_NE(text.find("Verdict: ready."), std::string::npos) << text;
  const std::string json = FormatReportJson(report);
  EXPECT_NE(json.find("\"verdict\": \"ready\""), std::string::npos);
  EXPECT_NE(json.find("\"greetingFrames\": " + std::to_string(report.lengths[0].greetingFrames)), std::string::npos);
  // The run at 60 frames a second drew its frames for the flash check; solid pictures never flash.
  EXPECT_TRUE(report.flashChecked);
  EXPECT_TRUE(Has(report, "flashes", Severity::fine, "show", "no stretch flashes more than three times a second"));
  EXPECT_NE(json.find("\"flashes\": []"), std::string::npos) << json;

  // The check's runs leave nothing skipped behind; a run of the show after them in this process draws as usual.
  HeadlessPlatform platform;
  platform.SetFrameLimit(200);  // the rose has faded in far enough to show
  int lit = 0;
  platform.OnFrame([&](long) {
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) lit += BackBuffer()[i] != 0;
  });
  ShowRun run(&platform);
  RunShow();
  EXPECT_GT(lit, 0);
}

TEST(FolderCheck, WithoutTheFlashCheckBothRunsStillMeasureTheLength) {
  TempFolder folder(TempFolder::kMakeCurrent);
  WriteCompleteFolder(folder);
  const FolderReport drawn = CheckShowFolder(folder.path().string());
  CheckOptions options;
  options.checkFlashes = false;
  const FolderReport followed = CheckShowFolder(folder.path().string(), options);
  EXPECT_TRUE(followed.Ready()) << Listing(followed);
  EXPECT_FALSE(followed.flashChecked);
  EXPECT_FALSE(Has(followed, "flashes", Severity::fine, "show", "no stretch flashes"));
  EXPECT_NE(FormatReportJson(followed).find("\"flashes\": null"), std::string::npos);
  ASSERT_EQ(followed.lengths.size(), drawn.lengths.size());
  for (size_t i = 0; i < drawn.lengths.size(); ++i) {
    EXPECT_EQ(followed.lengths[i].fps, drawn.lengths[i].fps);
    EXPECT_EQ(followed.lengths[i].greetingFrames, drawn.lengths[i].greetingFrames);
    EXPECT_EQ(followed.lengths[i].farewellFrames, drawn.lengths[i].farewellFrames);
  }
}

TEST(FolderCheck, FlashingStretchesAreWarningsThatLeaveTheShowReady) {
  FolderReport report;
  report.folder = "gift";
  report.lengths = {ShowLength{100, 1000, 500, true}, ShowLength{60, 1000, 500, true}};
  report.flashChecked = true;
  FlashStretch pulse;
  pulse.firstFrame = 42 * 60;
  pulse.lastFrame = 47 * 60;
  pulse.changesPerSecond = 8;
  pulse.screenShare = 0.6;
  pulse.fieldShare = 1;
  pulse.left = 100;
  pulse.top = 60;
  pulse.right = 540;
  pulse.bottom = 420;
  pulse.moment = "the beat pulse of the centre picture";
  FlashStretch red = pulse;
  red.red = true;
  report.flashes = {pulse, red};
  AddFlashFindings(report);
  EXPECT_TRUE(report.Ready());
  EXPECT_TRUE(Has(report, "flashes", Severity::warning, "flashes",
                  "0:42-0:47 (the beat pulse of the centre picture): the centre of the screen flashes 4 times a second "
                  "over 60 % of the screen"));
  EXPECT_TRUE(Has(report, "flashes", Severity::warning, "red flashes", "flashes in saturated red 4 times"));
  const std::string text = FormatReport(report, false);
  EXPECT_NE(text.find("  warning flashes: 0:42-0:47"), std::string::npos) << text;
  EXPECT_NE(text.find("Verdict: ready."), std::string::npos) << text;
  EXPECT_NE(text.find("But it flashes: 2 stretches flash"), std::string::npos) << text;
  const std::string json = FormatReportJson(report);
  EXPECT_NE(json.find("{\"kind\": \"red\", \"start\": 42.00, \"end\": 47.00, \"flashesPerSecond\": 4.00, "
                      "\"screenShare\": 0.60, \"fieldShare\": 1.00, \"place\": \"the centre of the screen\", "
                      "\"moment\": \"the beat pulse of the centre picture\"}"),
            std::string::npos) << json;
  // Without the run, nothing was checked.
  EXPECT_NE(FormatReportJson(FolderReport{}).find("\"flashes\": null"), std::string::npos);
}

struct BrokenFolder {
  const char* name;
  std::function<void(const TempFolder&)> breakIt;
  const char* group;
  Severity severity;
  const char* subject;
  const char* words;  // part of the message
};

void PrintTo(const BrokenFolder& c, std::ostream* out) { *out << c.name; }

std::vector<uint8_t> RleBmp() {
  std::vector<uint8_t> b = SolidBmp24(8, 8, 0);
  b[28] = 8;   // 8 bits per pixel
  b[30] = 1;   // run-length compressed
  return b;
}

std::vector<uint8_t> HugePng() {
  Artwork art = MakeArtwork(4, 4, {});
  std::vector<uint8_t> png = EncodePng(art);
  png[16] = 0, png[17] = 0, png[18] = 0x4E, png[19] = 0x20;  // width 20000 in the header
  return png;
}

const BrokenFolder kBroken[] = {
    {"MissingBackground", [](const TempFolder& f) { std::filesystem::remove(f.path() / "scr5.scr"); },
     "pictures", Severity::problem, "scr5.scr", "missing"},
    {"TruncatedPng", [](const TempFolder& f) {
       std::vector<uint8_t> png = EncodePng(MakeArtwork(8, 8, {200, 10, 10}));
       png.resize(png.size() / 2);
       f.Write("star3.scr", png);
     }, "pictures", Severity::problem, "star3.scr", "truncated or damaged PNG"},
    {"RunLengthBmp", [](const TempFolder& f) { f.Write("c7.scr", RleBmp()); },
     "pictures", Severity::problem, "c7.scr", "run-length"},
    {"NotAPicture", [](const TempFolder& f) { f.WriteText("rose.scr", "hello"); },
     "pictures", Severity::problem, "rose.scr", "not a picture"},
    {"TooLarge", [](const TempFolder& f) { f.Write("final.scr", HugePng()); },
     "pictures", Severity::problem, "final.scr", "too large"},
    {"AFolderInsteadOfAPicture", [](const TempFolder& f) {
       std::filesystem::remove(f.path() / "lipestok1.scr");
       std::filesystem::create_directory(f.path() / "lipestok1.scr");
     }, "pictures", Severity::problem, "lipestok1.scr", "not a file"},
    {"GlyphWithoutKey", [](const TempFolder& f) { f.Write("_.scr", SolidBmp24(8, 8, 0xFF0000)); },
     "pictures", Severity::hint, "_.scr", "solid box"},
    {"SmallBackground", [](const TempFolder& f) { f.Write("scr.scr", SolidBmp24(320, 240, 1)); },
     "pictures", Severity::hint, "scr.scr", "will not cover"},
    {"TallCredit", [](const TempFolder& f) { f.Write("c0.scr", SolidBmp24(100, 80, 1)); },
     "pictures", Severity::hint, "c0.scr", "taller than 58"},
    {"TallLastCredit", [](const TempFolder& f) { f.Write("c23.scr", SolidBmp24(100, 81, 1)); },
     "pictures", Severity::hint, "c23.scr", "taller than 80"},
    {"GlyphNamedByItsCapital", [](const TempFolder& f) { f.Write("A.scr", SolidBmp24(8, 8, kKey)); },
     "pictures", Severity::note, "A.scr", "u+0041.scr"},
    {"TextInUtf8", [](const TempFolder& f) {
       f.WriteText("text", "\xD0\xB0\xD0\xB1+*&" + std::string(30, ' '));
     }, "text", Severity::problem, "text", "looks like UTF-8"},
    {"LettersWithoutGlyphs", [](const TempFolder& f) { f.WriteText("text", "Qq. " + GoodText()); },
     "text", Severity::problem, "text", "gaps: \"Q\" \"q\" \".\""},
    {"ATab", [](const TempFolder& f) { f.WriteText("text", "\t" + GoodText()); },
     "text", Severity::problem, "text", "byte 9 (a tab)"},
    {"NoPlus", [](const TempFolder& f) {
       std::string t = GoodText();
       t[t.find('+')] = ' ';
       f.WriteText("text", t);
     }, "text", Severity::problem, "markers", "no \"+\""},
    {"NineteenStars", [](const TempFolder& f) {
       std::string t = GoodText();
       t[t.find('*')] = ' ';
       f.WriteText("text", t);
       f.Write("scr19.scr", SolidBmp24(640, 480, 0x996633));
     }, "text", Severity::hint, "markers", "the last 1 backgrounds are never shown"},
    {"NineteenStarsBeforeARepeatedBackground", [](const TempFolder& f) {
       std::string t = GoodText();
       t[t.find('*')] = ' ';
       f.WriteText("text", t);
     }, "text", Severity::note, "markers", "never shown, repeat the ones before"},
    {"MarkersInsideTheWords", [](const TempFolder& f) {
       std::string t = GoodText();
       t.insert(t.find('&') - 1, " 1000+ *\xE0\xE1*");
       f.WriteText("text", t);
     }, "text", Severity::hint, "markers", "(\"1000+\", \"*аб*\")"},
    {"WordsAfterTheAmpersand", [](const TempFolder& f) {
       std::string t = GoodText();
       t.insert(t.find('&') + 1, " and many more words that nobody will ever get to see");
       f.WriteText("text", t);
     }, "text", Severity::problem, "markers", "characters after it are never seen"},
    {"MessagesWithoutASection", [](const TempFolder& f) { f.WriteText("messages.txt", "Gift for Anna\nHello"); },
     "messages", Severity::hint, "messages.txt", "the show's own messages are shown"},
    {"NoAmpersand", [](const TempFolder& f) {
       std::string t = GoodText();
       t[t.find('&')] = ' ';
       f.WriteText("text", t);
     }, "text", Severity::problem, "markers", "no \"&\""},
    {"NothingAfterTheAmpersand", [](const TempFolder& f) {
       std::string t = GoodText();
       f.WriteText("text", t.substr(0, t.find('&') + 1));
     }, "text", Severity::hint, "markers", "starts over"},
    {"NoText", [](const TempFolder& f) { std::filesystem::remove(f.path() / "text"); },
     "text", Severity::problem, "text", "missing"},
    {"SoundtrackNeverReachesTen", [](const TempFolder& f) { f.Write("soundtrack.xm", ShortSoundtrack(false)); },
     "music", Severity::problem, "soundtrack.xm", "never sees order position 10, row 0"},
    {"SoundtrackCutShort", [](const TempFolder& f) {
       std::vector<uint8_t> cut = ShortSoundtrack();
       cut.resize(cut.size() - 40);
       f.Write("soundtrack.xm", cut);
     }, "music", Severity::problem, "soundtrack.xm", "in the middle of its samples: it was cut short"},
    {"FinalIsSilent", [](const TempFolder& f) { f.Write("final.xm", WriteXm(TimingModule({0}, {64}, 6, 125))); },
     "music", Severity::problem, "final.xm", "plays no sound at all in its first"},
    {"FinalIsNoModule", [](const TempFolder& f) { f.WriteText("final.xm", "not a module at all"); },
     "music", Severity::problem, "final.xm", "cannot be read as a module"},
    {"SoundtrackIsAFolder", [](const TempFolder& f) {
       std::filesystem::remove(f.path() / "soundtrack.xm");
       std::filesystem::create_directory(f.path() / "soundtrack.xm");
     }, "music", Severity::problem, "soundtrack.xm", "not a file"},
#ifndef _WIN32
    {"SoundtrackIsAPipe", [](const TempFolder& f) {
       std::filesystem::remove(f.path() / "soundtrack.xm");
       ASSERT_EQ(mkfifo(f.PathOf("soundtrack.xm").c_str(), 0600), 0);
     }, "music", Severity::problem, "soundtrack.xm", "not a file"},
#endif
};

class BrokenFolderTest : public ::testing::TestWithParam<BrokenFolder> {};

TEST_P(BrokenFolderTest, IsFoundInItsGroup) {
  const BrokenFolder& c = GetParam();
  TempFolder folder;
  WriteCompleteFolder(folder);
  c.breakIt(folder);
  CheckOptions options;
  options.runShow = false;
  const FolderReport report = CheckShowFolder(folder.path().string(), options);
  EXPECT_TRUE(Has(report, c.group, c.severity, c.subject, c.words)) << Listing(report);
  EXPECT_EQ(report.Ready(), c.severity != Severity::problem) << Listing(report);
}

INSTANTIATE_TEST_SUITE_P(Folders, BrokenFolderTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FolderCheck, AnExtraGlyphFillsTheGapOfItsLetter) {
  TempFolder folder;
  WriteCompleteFolder(folder);
  folder.WriteText("text", "Q" + GoodText());
  folder.Write(GlyphFileName('Q'), MakeBmp24(8, 8, [](int x, int) { return x < 4 ? kKey : 0xFF; }));
  CheckOptions options;
  options.runShow = false;
  const FolderReport report = CheckShowFolder(folder.path().string(), options);
  EXPECT_TRUE(report.Ready()) << Listing(report);
  EXPECT_TRUE(Has(report, "pictures", Severity::fine, "u+0051.scr", "letter \"Q\""));
}

int RunCheck(const std::string& arguments) {
#ifdef _WIN32
  return std::system(("\"" GIFTSHOW_CHECK "\" " + arguments + " >NUL 2>&1").c_str());
#else
  const int status = std::system((std::string(GIFTSHOW_CHECK) + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

TEST(CheckCommand, ExitCodesReadyProblemsAndBadUsage) {
  TempFolder folder;
  WriteCompleteFolder(folder);
  EXPECT_EQ(RunCheck("--quick " + folder.path().string()), 0);
  EXPECT_EQ(RunCheck("--json " + folder.path().string()), 0);
  std::filesystem::remove(folder.path() / "c3.scr");
  EXPECT_EQ(RunCheck(folder.path().string()), 1);
  EXPECT_EQ(RunCheck("--no-such-option"), 2);
  EXPECT_EQ(RunCheck(folder.PathOf("no-such-folder")), 2);
}

}  // namespace
