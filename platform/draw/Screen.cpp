// The screen operations: opening and closing the show screen, message boxes, and the frame pace.
#include <algorithm>
#include <thread>

#include "platform/draw/Canvas.h"
#include "platform/draw/FramePace.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {

// The wait sleeps until this share of a second before its end, then watches the counter for the
// rest: a sleep may end a little late (a scheduler's wake-up takes tens of microseconds on an
// idle desktop), the watching ends the wait on time.
constexpr uint64_t kWatchedPartOfSecond = 1000;  // the last millisecond

// Holds the frame until the counter has gone more than one period past the end of the last wait.
// A counter found behind the last wait was started again: that ends the wait too.
void WaitOutPeriod(Platform& platform, FramePace& pace) {
  const uint64_t watched = platform.CounterFrequency() / kWatchedPartOfSecond;
  uint64_t now = platform.Counter();
  while (now >= pace.lastWait && now - pace.lastWait <= pace.period) {
    const uint64_t left = pace.period + 1 - (now - pace.lastWait);  // ticks until it may end
    if (left > watched)
      platform.Sleep(left - watched);
    else
      std::this_thread::yield();
    now = platform.Counter();
  }
  pace.lastWait = now;
}
}  // namespace

void ShowMessage(const char* title, const char* text) {
  CurrentPlatform().ShowMessage(title ? title : "", text ? text : "");
}

bool OpenShowScreen(int width, int height, int depth, const char* title) {
  Platform& platform = CurrentPlatform();
  FramePace& pace = CurrentRun().pace;
  if (pace.screenOpen) {
    platform.CloseScreen();
    pace.screenOpen = false;
  }
  // The frame is drawn into a fixed 640 x 480 back buffer; any other size cannot be shown.
  if (width != kScreenWidth || height != kScreenHeight) return false;
  int reported = 0;
  if (!platform.OpenScreen(width, height, depth, title ? title : "", pace.requestedHz, &reported))
    return false;
  pace.reportedHz = std::max(reported, 0);
  pace.screenOpen = true;
  std::fill(BackBuffer(), BackBuffer() + kScreenWidth * kScreenHeight, 0u);
  ResetDrawingTarget();
  return true;
}

void SetRefreshRate(int hz) { CurrentRun().pace.requestedHz = hz; }

bool SetFramePace(int fps) {
  const uint64_t frequency = CurrentPlatform().CounterFrequency();
  FramePace& pace = CurrentRun().pace;
  pace.lastWait = 0;
  if (frequency == 0 || fps < 0) {
    pace.period = 0;
    return false;
  }
  pace.period = frequency / static_cast<uint64_t>(fps + 1);
  return true;
}

void PresentFrame() {
  Platform& platform = CurrentPlatform();
  FramePace& pace = CurrentRun().pace;
  platform.PumpEvents();
  const bool active = platform.IsActive();
  SetDisplayActive(active);
  if (active) platform.ShowFrame(ShownRows(), RampInForce());
  // The retrace paces a display running at the asked rate; any other display is held to the cap.
  // A frame not shown has no retrace to wait for, so the cap holds it too: the scenes go on at
  // their usual pace while the show is in the background.
  // The pace belongs to the counter it was measured on: a realisation without one is not held.
  if (pace.period != 0 && (pace.requestedHz != pace.reportedHz || !active) && platform.CounterFrequency() != 0)
    WaitOutPeriod(platform, pace);
  ResetDrawingTarget();
  platform.FrameDone();
}

void CloseShowScreen() {
  FreeAllPictures();
  CurrentPlatform().CloseScreen();
  CurrentRun().pace.screenOpen = false;
}
