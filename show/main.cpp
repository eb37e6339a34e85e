// The giftshow program: the show on the SDL realisation. The command line is not used.
#include "platform/Platform.h"
#include "platform/sdl/SdlPlatform.h"
#include "show/ShowSequence.h"

int main() {
  SdlPlatform platform;
  UsePlatform(&platform);
  return RunShow();
}
