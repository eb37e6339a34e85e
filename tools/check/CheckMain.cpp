// giftshow-check: reads a show folder the way the show will and says what it will do.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "platform/files/Utf8Path.h"
#include "tools/check/FolderReport.h"

int main(int argc, char** argv) {
  CLI::App app{"Reads a show folder the way the show will and reports, in plain words, what every "
               "picture, the text and both modules will do, and whether the show is ready.\n"
               "Exit code: 0 ready, 1 problems found, 2 bad usage.",
               "giftshow-check"};
  // Options are written the same way everywhere: on Windows a path starting with "/" (a Linux path
  // under Wine) stays a path instead of being read as an option.
  app.allow_windows_style_options(false);
  std::string folder = ".";
  bool json = false, all = false, quick = false;
  app.add_option("FOLDER", folder, "the show folder (default: the current folder)");
  app.add_flag("--json", json, "print the report as JSON");
  app.add_flag("--all", all, "list every picture that is fine, not only their count");
  app.add_flag("--quick", quick, "skip running the show to measure its length and check its flashes");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(Utf8Path(folder), error)) {
    std::fprintf(stderr, "giftshow-check: %s is not a folder\n", folder.c_str());
    return 2;
  }
  CheckOptions options;
  options.runShow = !quick;
  const FolderReport report = CheckShowFolder(folder, options);
  const std::string text = json ? FormatReportJson(report) : FormatReport(report, all);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return report.Ready() ? 0 : 1;
}
