// The page's player: the show on the web realisation. When it ends the page offers to play again.
#include <emscripten.h>

#include "platform/web/WebPlatform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"

namespace {
EM_JS(void, gift_page_ended, (), { Module.giftPage.ended(); });
}

int main() {
  static WebPlatform platform;  // outlives main: the page may still call back into it
  {
    ShowRun run(&platform);
    RunShow();
  }
  gift_page_ended();
  return 0;
}
