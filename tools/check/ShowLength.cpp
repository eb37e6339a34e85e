// The show's length, measured by running it: the show itself in the folder on the headless
// realisation, music in lockstep, at each frame rate. The run at 100 draws nothing; the run at 60,
// the rate of a video, draws every frame as the viewer sees it for the flash check.
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/files/Utf8Path.h"
#include "platform/headless/HeadlessPlatform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"
#include "tools/check/FolderReport.h"
#include "tools/safety/ShowMoment.h"

namespace {

constexpr long kLongestRunSeconds = 3600;  // a show still running after an hour never ends

// The C runtime's descriptor calls under both systems' names.
#ifdef _WIN32
int DupFd(int fd) { return _dup(fd); }
int Dup2Fd(int from, int to) { return _dup2(from, to); }
int CloseFd(int fd) { return _close(fd); }
int OpenNullDevice() { return _open("NUL", _O_WRONLY); }
#else
int DupFd(int fd) { return dup(fd); }
int Dup2Fd(int from, int to) { return dup2(from, to); }
int CloseFd(int fd) { return close(fd); }
int OpenNullDevice() { return open("/dev/null", O_WRONLY | O_CLOEXEC); }
#endif

// Standard error closed for the run: the headless realisation writes the show's message boxes
// there, and the check has its own report.
class QuietErrors {
 public:
  QuietErrors() {
    std::fflush(stderr);
    saved_ = DupFd(2);
    const int null = OpenNullDevice();
    if (null >= 0) {
      Dup2Fd(null, 2);
      CloseFd(null);
    }
  }
  ~QuietErrors() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      Dup2Fd(saved_, 2);
      CloseFd(saved_);
    }
  }

 private:
  int saved_ = -1;
};

// flash: null to draw nothing; otherwise every frame as shown goes through it.
ShowLength RunAt(int fps, FlashAnalyser* flash) {
  ShowLength length;
  length.fps = fps;
  HeadlessPlatform platform(fps);
  ShowRun run(&platform);
  SetPixelsSkipped(flash == nullptr);
  platform.SetTickCount(1);
  platform.SetActive(flash != nullptr);
  std::vector<uint32_t> shown;
  if (flash != nullptr) {
    shown.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    platform.OnFrameShown([&](long, const FrameRows& rows, const GammaRamp& ramp) {
      CopyRowsThroughRamp(rows, shown.data(), kScreenWidth, ramp);
      flash->AddFrame(shown.data(), ShowMoment());
    });
  }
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
  {
    QuietErrors quiet;
    RunShow(&observer);
  }
  length.endsOnItsOwn = finished;
  return length;
}

}  // namespace

void MeasureShowLength(const std::string& folder, FolderReport& report, bool checkFlashes) {
  std::error_code error;
  const std::filesystem::path previous = std::filesystem::current_path(error);
  std::filesystem::current_path(Utf8Path(folder), error);
  if (error) return;
  report.lengths.push_back(RunAt(100, nullptr));
  if (checkFlashes) {
    FlashAnalyser flash(kScreenWidth, kScreenHeight, report.flashFps);
    report.lengths.push_back(RunAt(report.flashFps, &flash));
    report.flashes = flash.Stretches();
    report.flashChecked = true;
  } else {
    report.lengths.push_back(RunAt(report.flashFps, nullptr));
  }
  std::filesystem::current_path(previous, error);
}
