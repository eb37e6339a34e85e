// The tick count that seeds the random generator on the desktop: the system's milliseconds since it
// started, so two runs of the program draw different numbers.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

#ifdef _WIN32
TEST(SdlTickCount, CountsTheMillisecondsSinceTheSystemStarted) {
  SdlPlatform platform;
  const auto expected = static_cast<uint32_t>(GetTickCount64());
  const uint32_t ticks = platform.TickCount();
  EXPECT_LT(std::abs(static_cast<int32_t>(ticks - expected)), 1000)
      << "ticks " << ticks << ", system up for " << expected << " ms";
}
#else
TEST(SdlTickCount, CountsTheMillisecondsSinceTheSystemStarted) {
  std::ifstream uptime("/proc/uptime");
  double seconds = 0;
  if (!(uptime >> seconds)) GTEST_SKIP() << "no /proc/uptime";
  SdlPlatform platform;
  const auto expected = static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000.0));
  const uint32_t ticks = platform.TickCount();
  // /proc/uptime is given to the hundredth of a second; a second either way allows for a slow run.
  EXPECT_LT(std::abs(static_cast<int32_t>(ticks - expected)), 1000)
      << "ticks " << ticks << ", system up for " << expected << " ms";
}

// The first draw of a program that seeds as the show does, in a fresh process of its own.
int FirstDrawOfAFreshRun() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    SdlPlatform platform;
    RunContext run(&platform);
    SeedRandom();
    const int draw = RandomUpTo(INT_MAX);
    const bool written = write(fds[1], &draw, sizeof draw) == static_cast<ssize_t>(sizeof draw);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  int draw = -1;
  if (child < 0 || read(fds[0], &draw, sizeof draw) != static_cast<ssize_t>(sizeof draw)) draw = -1;
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return draw;
}

TEST(SdlTickCount, TwoRunsDrawDifferentNumbers) {
  const int first = FirstDrawOfAFreshRun();
  usleep(20000);
  const int second = FirstDrawOfAFreshRun();
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
}
#endif

}  // namespace
