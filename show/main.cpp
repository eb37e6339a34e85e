// The giftshow program: the show on the SDL realisation. The command line is not used.
#include "platform/sdl/SdlPlatform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"

int main() {
  SdlPlatform platform;
  ShowRun run(&platform);
  return RunShow();
}
