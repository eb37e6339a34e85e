// giftshow-make: writes a show folder: the default show, or the default show with the author's
// photos, message, credits, font and modules in place; then checks it as giftshow-check does.
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/check/FolderReport.h"
#include "tools/content/kit/AuthorShow.h"
#include "tools/content/defaultshow/ShowContent.h"

int main(int argc, char** argv) {
  CLI::App app{"Writes a show folder: every picture, the text and both modules. Without options it "
               "is the default show; each option puts the author's own material in place of the "
               "matching part. The folder must then pass giftshow-check's checks.",
               "giftshow-make"};
  // Options are written the same way everywhere: on Windows a path starting with "/" (a Linux path
  // under Wine) stays a path instead of being read as an option.
  app.allow_windows_style_options(false);
  std::string folder, sheet, fit = "cover";
  AuthorMaterial material;
  bool force = false;
  app.add_option("FOLDER", folder, "the show folder to write (created when missing)")->required();
  app.add_option("CONTACT-SHEET", sheet, "also write a PNG with every picture of the show");
  app.add_option("--photos", material.photos, "folder of JPEG/PNG photos: the 21 backgrounds and the card")
      ->check(CLI::ExistingDirectory);
  app.add_option("--fit", fit, "how photos fill 640 x 480: cover (cropped, the default) or contain "
                               "(whole, on a blurred fill)")
      ->check(CLI::IsMember({"cover", "contain"}));
  app.add_option("--card", material.card, "photo for the swinging card (default: the first photo)")
      ->check(CLI::ExistingFile);
  app.add_option("--message", material.message, "UTF-8 text file: the scroller's message")
      ->check(CLI::ExistingFile);
  app.add_option("--credits", material.credits, "UTF-8 text file: up to 24 credit lines")
      ->check(CLI::ExistingFile);
  app.add_option("--font", material.font, "TrueType/OpenType font for the letters and credits")
      ->check(CLI::ExistingFile);
  app.add_option("--soundtrack", material.soundtrack, "module for the greeting (must reach order position 10)")
      ->check(CLI::ExistingFile);
  app.add_option("--final", material.finale, "module for the farewell")->check(CLI::ExistingFile);
  app.add_flag("--force", force, "write into a folder that holds other files too");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  material.fit = fit == "contain" ? PhotoFit::contain : PhotoFit::cover;

  std::vector<std::string> others;
  if (!force && !HoldsOnlyShowFiles(folder, others)) {
    std::fprintf(stderr, "giftshow-make: %s holds other files than a show's (", folder.c_str());
    for (size_t i = 0; i < others.size() && i < 5; ++i)
      std::fprintf(stderr, "%s%s", i ? ", " : "", others[i].c_str());
    std::fprintf(stderr, "%s); choose an empty folder, or add --force\n", others.size() > 5 ? ", ..." : "");
    return 1;
  }

  MakeOutcome outcome;
  const std::vector<ShowFile> files = MakeAuthorShowFiles(material, outcome);
  for (const std::string& note : outcome.notes) std::printf("giftshow-make: %s\n", note.c_str());
  if (!outcome.errors.empty()) {
    for (const std::string& error : outcome.errors) std::fprintf(stderr, "giftshow-make: %s\n", error.c_str());
    std::fprintf(stderr, "giftshow-make: nothing written into %s\n", folder.c_str());
    return 1;
  }
  if (!WriteShowFiles(files, folder)) {
    std::fprintf(stderr, "giftshow-make: could not write every file into %s\n", folder.c_str());
    return 1;
  }
  RemoveStaleGlyphs(folder, files);
  if (!sheet.empty()) {
    const std::vector<uint8_t> bytes = EncodeContactSheet(MakeContactSheet(files));
    if (bytes.empty() || !SaveBytes(sheet, bytes)) {
      std::fprintf(stderr, "giftshow-make: could not write %s\n", sheet.c_str());
      return 1;
    }
  }
  const FolderReport report = CheckShowFolder(folder);
  if (!report.Ready()) {
    std::fputs(FormatReport(report, false).c_str(), stderr);
    std::fprintf(stderr, "giftshow-make: the show in %s does not pass the check\n", folder.c_str());
    return 1;
  }
  for (const ShowLength& l : report.lengths) {
    if (l.fps != 100) continue;
    std::printf("giftshow-make: %s is ready; the show lasts about %s at 100 frames a second\n", folder.c_str(),
                Duration(static_cast<double>(l.greetingFrames + l.farewellFrames) / l.fps).c_str());
  }
  return 0;
}
