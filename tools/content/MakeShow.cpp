// giftshow-make: writes a show folder: the default show, or the default show with the author's
// photos, message, credits, font and modules in place; then checks it as giftshow-check does and
// says how long it lasts.
#include "tools/content/MakeShow.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/files/Utf8Path.h"
#include "show/ShowMessages.h"
#include "tools/check/FolderReport.h"
#include "tools/content/defaultshow/ShowContent.h"
#include "tools/content/kit/AuthorShow.h"

namespace {

// A show longer than this on a 60 Hz display is worth a warning: the viewer sits through it.
constexpr double kLongShowSeconds = 15 * 60;

// Binary mode keeps line endings untranslated, so the result can be compared byte for byte with a
// generated file. A file that cannot be opened reads as an empty string.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parts of the folder's earlier show that the default show's now replace.
void TellReplaced(const std::string& folder, const std::vector<ShowFile>& files, const AuthorMaterial& m) {
  // One replaceable part: its file in the folder, whether the author supplied material for it in
  // this run, and the words and option the warning names.
  struct Part {
    const char* file;
    bool given;
    const char* what;
    const char* option;
  };
  // The credits count as given when there is a message too, so a run with only --message gives no
  // warning about c0.scr.
  const Part parts[] = {{"scr.scr", !m.photos.empty(), "backgrounds", "--photos"},
                        {"text", !m.message.empty(), "message", "--message"},
                        {"c0.scr", !m.credits.empty() || !m.message.empty(), "credits", "--credits"},
                        {"soundtrack.xm", !m.soundtrack.empty(), "greeting's music", "--soundtrack"},
                        {"final.xm", !m.finale.empty(), "farewell's music", "--final"}};
  for (const Part& p : parts) {
    if (p.given) continue;
    const std::filesystem::path path = Utf8Path(folder) / p.file;
    std::error_code error;
    // The error_code form returns false for a missing file or folder instead of throwing, so a
    // first run into a new folder passes silently.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    for (const ShowFile& f : files) {
      // Only a file whose bytes differ from the new ones is reported; writing the default show
      // over itself therefore warns about nothing.
      if (f.name != p.file || FileBytes(path) == std::string(f.bytes.begin(), f.bytes.end())) continue;
      std::fprintf(stderr,
                   "giftshow-make: warning: %s held its own %s: replaced by the default show's "
                   "(give %s again to keep yours)\n",
                   folder.c_str(), p.what, p.option);
    }
  }
}

}  // namespace

// Returns 0 on success, 2 for a bad command line and 1 for every later failure. The show is built
// in memory, written, then checked from the folder; the messages file comes last because its text
// needs the length that the check measures.
int RunMakeShow(int argc, char** argv, const std::function<void(int, int)>& photoProgress) {
  CLI::App app{"Writes a show folder: every picture, the text and both modules. Without options it "
               "is the default show; each option puts the author's own material in place of the "
               "matching part. The folder must then pass giftshow-check's checks.",
               "giftshow-make"};
  // Options are written the same way everywhere: on Windows a path starting with "/" (a Linux path
  // under Wine) stays a path instead of being read as an option.
  app.allow_windows_style_options(false);
  std::string folder, sheet, fit = "auto";
  AuthorMaterial material;
  bool force = false;
  app.add_option("FOLDER", folder, "the show folder to write (created when missing)")->required();
  app.add_option("CONTACT-SHEET", sheet, "also write a PNG with every picture of the show");
  app.add_option("--photos", material.photos,
                 "folder of photos (JPEG, PNG, BMP, HEIC, WebP): the 21 backgrounds and the card")
      ->check(CLI::ExistingDirectory);
  app.add_option("--fit", fit, "how photos fill 640 x 480: auto (the default: cover, but contain for portraits "
                               "and panoramas), cover (cropped) or contain (whole, on a blurred fill)")
      ->check(CLI::IsMember({"auto", "cover", "contain"}));
  app.add_flag("--strict", material.strict, "fail when a photo cannot be read (otherwise it is left out)");
  app.add_option("--card", material.card, "photo for the swinging card (default: the first photo)")
      ->check(CLI::ExistingFile);
  app.add_option("--message", material.message, "text file: the scroller's message")->check(CLI::ExistingFile);
  app.add_flag("--hand-markers", material.handMarkers,
               "the message's own +, * and & are the scene's markers (placed by hand)");
  app.add_option("--credits", material.credits, "text file: up to 24 credit lines")->check(CLI::ExistingFile);
  app.add_option("--font", material.font, "TrueType/OpenType font for the letters and credits")
      ->check(CLI::ExistingFile);
  app.add_option("--soundtrack", material.soundtrack, "module for the greeting (must reach order position 10)")
      ->check(CLI::ExistingFile);
  app.add_option("--final", material.finale, "module for the farewell")->check(CLI::ExistingFile);
  app.add_option("--title", material.messages.title, "the opening message's title");
  app.add_option("--opening", material.messages.opening,
                 "the opening message's text ({length}: the show's length, {date}: today)");
  app.add_option("--closing", material.messages.closing, "the closing message's text");
  app.add_option("--messages", material.messages.file,
                 "text file with both messages: [opening], title, text, [closing], title, text")
      ->check(CLI::ExistingFile);
  app.add_flag("--force", force, "write into a folder that holds other files too");
  // CLI11 also leaves parse by an exception for --help. app.exit prints the matching text and
  // gives 0 for help, which is passed on as success; its other codes are folded into 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  material.photoProgress = photoProgress;
  // The IsMember check on --fit has already limited the value to three words, so the last branch
  // means auto.
  material.fit = fit == "contain" ? PhotoFit::contain : fit == "cover" ? PhotoFit::cover : PhotoFit::automatic;

  std::vector<std::string> others;
  // With --force the folder is not examined at all, because the test stops at the first operand.
  if (!force && !HoldsOnlyShowFiles(folder, others)) {
    std::fprintf(stderr, "giftshow-make: %s holds other files than a show's (", folder.c_str());
    // At most five names are printed. With seven other files the message shows five and then ",
    // ...".
    for (size_t i = 0; i < others.size() && i < 5; ++i)
      std::fprintf(stderr, "%s%s", i ? ", " : "", others[i].c_str());
    std::fprintf(stderr, "%s); choose an empty folder, or add --force\n", others.size() > 5 ? ", ..." : "");
    return 1;
  }

  MakeOutcome outcome;
  const bool authors = HasAuthorMaterial(material);
  // Everything is built before the folder is touched, so an error in the author's material leaves
  // an earlier show as it was.
  const std::vector<ShowFile> files = MakeAuthorShowFiles(material, outcome);
  for (const std::string& note : outcome.notes) std::printf("giftshow-make: %s\n", note.c_str());
  for (const std::string& warning : outcome.warnings) std::fprintf(stderr, "giftshow-make: warning: %s\n", warning.c_str());
  if (!outcome.errors.empty()) {
    for (const std::string& error : outcome.errors) std::fprintf(stderr, "giftshow-make: %s\n", error.c_str());
    std::fprintf(stderr, "giftshow-make: nothing written into %s\n", folder.c_str());
    return 1;
  }
  // Listing the default parts is useful only when the show is mixed; without author material the
  // whole show is the default one.
  if (authors && !outcome.defaults.empty()) {
    std::string list;
    for (const std::string& d : outcome.defaults) list += (list.empty() ? "" : ", ") + d;
    std::printf("giftshow-make: from the default show: %s\n", list.c_str());
  }
  // This must run before WriteShowFiles, since it compares the new bytes with the files still in
  // the folder.
  TellReplaced(folder, files, material);
  std::string why;
  if (!WriteShowFiles(files, folder, &why)) {
    std::fprintf(stderr, "giftshow-make: could not write every file into %s: %s\n", folder.c_str(), why.c_str());
    return 1;
  }
  RemoveStaleGlyphs(folder, files);
  const std::filesystem::path messagesPath = Utf8Path(folder) / kMessagesFile;
  std::error_code error;
  // Without the author's material the show keeps its own messages.
  if (!authors) std::filesystem::remove(messagesPath, error);
  // The sheet is made from the files in memory and saved before the check, so it is there to look
  // at even when the check then fails.
  if (!sheet.empty()) {
    const std::vector<uint8_t> bytes = EncodeContactSheet(MakeContactSheet(files));
    if (bytes.empty() || !SaveBytes(sheet, bytes)) {
      std::fprintf(stderr, "giftshow-make: could not write %s\n", sheet.c_str());
      return 1;
    }
  }
  // The length is all the kit needs of the show's runs; giftshow-check looks for flashes.
  CheckOptions check;
  check.checkFlashes = false;
  // The check is given the folder, not the files in memory, so it judges the show as it was
  // written.
  const FolderReport report = CheckShowFolder(folder, check);
  // The full report is printed only on failure. The written files stay in the folder, where they
  // can be examined.
  if (!report.Ready()) {
    std::fputs(FormatReport(report, false).c_str(), stderr);
    std::fprintf(stderr, "giftshow-make: the show in %s does not pass the check\n", folder.c_str());
    return 1;
  }
  double at60 = 0, at100 = 0;
  // Frames of both halves over the rate give seconds: 18000 + 3600 frames at 60 fps make 360. Any
  // rate other than 60 lands in at100, and if there were several the last would win.
  for (const ShowLength& l : report.lengths)
    (l.fps == 60 ? at60 : at100) = static_cast<double>(l.greetingFrames + l.farewellFrames) / l.fps;
  if (authors) {
    // A fresh outcome keeps these errors apart from those of the build, which have been dealt with
    // above.
    MakeOutcome made;
    const std::string text = MakeMessagesText(material.messages, at60, Today(), made);
    for (const std::string& e : made.errors) std::fprintf(stderr, "giftshow-make: %s\n", e.c_str());
    // When the text has errors the save is skipped, because || stops at the first true operand.
    // The show's other files are already written by then.
    if (!made.errors.empty() || !SaveBytes(Utf8String(messagesPath), std::vector<uint8_t>(text.begin(), text.end()))) {
      // Text errors were printed above, so this line speaks only for a failed save.
      if (made.errors.empty())
        std::fprintf(stderr, "giftshow-make: could not write %s\n", Utf8String(messagesPath).c_str());
      return 1;
    }
    std::printf("giftshow-make: %s holds the opening and closing messages, with \"%s\" for the length; "
                "edit it as you like\n",
                kMessagesFile, MinutesIn(material.messages.language, at60).c_str());
  }
  std::printf("giftshow-make: %s is ready; the show lasts about %s on a 60 Hz display (%s at 100 Hz or more)\n",
              folder.c_str(), Duration(at60).c_str(), Duration(at100).c_str());
  // Length is no reason to fail: the warning goes to stderr and the exit code stays 0. The limit
  // is 900 seconds, and a show of exactly that length passes without a warning.
  if (at60 > kLongShowSeconds)
    std::fprintf(stderr,
                 "giftshow-make: warning: the show is long: %s on a 60 Hz display. The greeting lasts as long as "
                 "its text scrolls: a shorter message makes it shorter.\n",
                 Duration(at60).c_str());
  return 0;
}
