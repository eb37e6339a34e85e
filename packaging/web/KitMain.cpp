// The author's kit for the studio page: giftshow-make, the message's check and giftshow-pack's
// page, run on the module's own file system by the page's worker.
//   make ARGS...                 as giftshow-make ARGS...; photo progress goes to Module.onPhotoProgress
//   message FILE [hand]          the message's characters that cannot go in, one per line
//   check FOLDER                 giftshow-check's report of the folder (the length left to the make)
//   pack FOLDER PLAYER PAGE      the gift page of the folder, as giftshow-pack makes it
#include <emscripten.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/check/FolderReport.h"
#include "tools/content/MakeShow.h"
#include "tools/content/kit/AuthorMessage.h"
#include "tools/pack/ShowPack.h"

namespace {

EM_JS(void, gift_kit_progress, (int done, int total), {
  if (Module.onPhotoProgress) Module.onPhotoProgress(done, total);
});

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CheckMessage(const char* path, bool handMarkers) {
  MessageOptions options;
  options.handMarkers = handMarkers;
  const MessageResult result = MakeMessageText(ReadAll(path), options);
  for (const std::string& e : result.errors) std::printf("%s\n", e.c_str());
  return result.errors.empty() ? 0 : 1;
}

int Pack(const char* folder, const char* player, const char* output) {
  ShowFolder show;
  std::string error;
  if (!ReadShowFolder(folder, show, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  LeaveOutUnplayableModules(show);
  for (const std::string& s : show.skipped) std::fprintf(stderr, "left out %s\n", s.c_str());
  for (const std::string& w : PictureWarnings(show)) std::fprintf(stderr, "warning: %s\n", w.c_str());
  for (const std::string& w : ModuleWarnings(show)) std::fprintf(stderr, "warning: %s\n", w.c_str());
  std::string page;
  if (!PackShowPage(ReadAll(player), show.files, page, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(page.data(), static_cast<std::streamsize>(page.size()));
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make")
    return RunMakeShow(argc - 1, argv + 1, [](int done, int total) { gift_kit_progress(done, total); });
  if (command == "message" && argc >= 3) return CheckMessage(argv[2], argc > 3 && std::strcmp(argv[3], "hand") == 0);
  if (command == "check" && argc == 3) {
    CheckOptions options;
    options.runShow = false;
    const FolderReport report = CheckShowFolder(argv[2], options);
    std::fputs(FormatReport(report, false).c_str(), stdout);
    return report.Ready() ? 0 : 1;
  }
  if (command == "pack" && argc == 5) return Pack(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: make ARGS... | message FILE [hand] | check FOLDER | pack FOLDER PLAYER PAGE\n");
  return 2;
}
