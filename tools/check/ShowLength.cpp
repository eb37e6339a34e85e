// The show's length, measured by running it: the show itself in the folder on the headless
// realisation, window inactive so nothing is drawn, music in lockstep, at each frame rate.
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "greeting/GreetingState.h"
#include "greeting/WaveScroller.h"
#include "platform/Canvas.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Platform.h"
#include "show/ShowSequence.h"
#include "platform/Utf8Path.h"
#include "tools/check/FolderReport.h"

namespace {

constexpr long kLongestRunSeconds = 3600;  // a show still running after an hour never ends

// Standard error closed for the run: the headless realisation writes the show's message boxes
// there, and the check has its own report.
class QuietErrors {
 public:
  QuietErrors() {
    std::fflush(stderr);
#ifdef _WIN32
    saved_ = _dup(2);
    const int null = _open("NUL", _O_WRONLY);
    if (null >= 0) {
      _dup2(null, 2);
      _close(null);
    }
#else
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, 2);
      close(null);
    }
#endif
  }
  ~QuietErrors() {
    std::fflush(stderr);
    if (saved_ >= 0) {
#ifdef _WIN32
      _dup2(saved_, 2);
      _close(saved_);
#else
      dup2(saved_, 2);
      close(saved_);
#endif
    }
  }

 private:
  int saved_ = -1;
};

ShowLength RunAt(int fps) {
  ShowLength length;
  length.fps = fps;
  ResetCanvas();
  ResetGreetingState();
  ResetWaveScroller();
  SetPixelsSkipped(true);
  HeadlessPlatform platform(fps);
  platform.SetTickCount(1);
  platform.SetActive(false);
  platform.SetFrameLimit(kLongestRunSeconds * fps);
  long greetingStart = 0, farewellStart = 0;
  bool finished = false;
  ShowObserver observer;
  observer.sceneStarting = [&](ShowScene scene) {
    (scene == ShowScene::greeting ? greetingStart : farewellStart) = platform.FramesShown();
  };
  observer.sceneEnded = [&](ShowScene scene, bool done) {
    if (scene == ShowScene::greeting) {
      length.greetingFrames = platform.FramesShown() - greetingStart;
    } else {
      length.farewellFrames = platform.FramesShown() - farewellStart;
      finished = done;
    }
  };
  SetShowObserver(&observer);
  UsePlatform(&platform);
  {
    QuietErrors quiet;
    RunShow();
  }
  SetShowObserver(nullptr);
  UsePlatform(nullptr);
  length.endsOnItsOwn = finished;
  return length;
}

}  // namespace

void MeasureShowLength(const std::string& folder, FolderReport& report) {
  std::error_code error;
  const std::filesystem::path previous = std::filesystem::current_path(error);
  std::filesystem::current_path(Utf8Path(folder), error);
  if (error) return;
  for (int fps : {100, 60}) report.lengths.push_back(RunAt(fps));
  ResetCanvas();
  std::filesystem::current_path(previous, error);
}
