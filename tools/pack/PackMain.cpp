// giftshow-pack: makes one self-contained web page of a show folder. The page holds the player
// (built by packaging/web/build.sh) and the folder's pictures, modules and text; it plays the show
// in a browser, opened straight from the disk.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/pack/ShowPack.h"

int main(int argc, char** argv) {
  CLI::App app{"Packs a show folder into one web page that plays the show in a browser."};
  // Options are written the same way everywhere: on Windows a path starting with "/" (a Linux path
  // under Wine) stays a path instead of being read as an option.
  app.allow_windows_style_options(false);
  std::string folder, output, player = GIFT_DEFAULT_PLAYER;
  if (const char* env = std::getenv("GIFTSHOW_PLAYER")) player = env;
  app.add_option("folder", folder, "the show's folder (pictures, modules, text)")->required();
  app.add_option("page", output, "the page to write, e.g. gift.html")->required();
  app.add_option("--player", player, "the player page made by packaging/web/build.sh")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  ShowFolder show;
  std::string error;
  if (!ReadShowFolder(folder, show, error)) {
    std::fprintf(stderr, "giftshow-pack: %s\n", error.c_str());
    return 1;
  }
  LeaveOutUnplayableModules(show);
  for (const std::string& s : show.skipped) std::fprintf(stderr, "giftshow-pack: left out %s\n", s.c_str());
  for (const std::string& w : PictureWarnings(show))
    std::fprintf(stderr, "giftshow-pack: warning: %s\n", w.c_str());
  for (const std::string& w : ModuleWarnings(show)) std::fprintf(stderr, "giftshow-pack: warning: %s\n", w.c_str());
  if (show.files.empty()) {
    std::fprintf(stderr, "giftshow-pack: %s holds no picture, module or text of a show\n", folder.c_str());
    return 1;
  }

  std::ifstream in(player, std::ios::binary);
  const std::string template_page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if ((!in.good() && !in.eof()) || template_page.empty()) {
    std::fprintf(stderr, "giftshow-pack: cannot read the player page %s (build it with packaging/web/build.sh)\n",
                 player.c_str());
    return 1;
  }
  std::string page;
  if (!PackShowPage(template_page, show.files, page, error)) {
    std::fprintf(stderr, "giftshow-pack: %s: %s\n", player.c_str(), error.c_str());
    return 1;
  }
  // Written beside its place and renamed, so a failed run leaves no half page.
  const std::string partial = output + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(page.data(), static_cast<std::streamsize>(page.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      std::fprintf(stderr, "giftshow-pack: cannot write %s\n", output.c_str());
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, output, ec);
  if (ec) {
    std::remove(partial.c_str());
    std::fprintf(stderr, "giftshow-pack: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
    return 1;
  }
  size_t bytes = 0;
  for (const PackedFile& f : show.files) bytes += f.bytes.size();
  std::printf("%s: %zu files (%zu bytes) in a page of %zu bytes\n", output.c_str(), show.files.size(), bytes,
              page.size());
  return 0;
}
