// The page's player: the show on the web realisation. When it ends the page offers to play again.
// A page address ending in #from=scroller, #from=farewell or #from=SECONDS (the studio's preview)
// runs the show ahead to there without showing it, then plays on.
#include <emscripten.h>

#include "platform/web/WebPlatform.h"
#include "show/ShowRun.h"
#include "show/ShowSequence.h"

namespace {
EM_JS(void, gift_page_ended, (), { Module.giftPage.ended(); });
// -1: from the start; -2: the scroller; -3: the farewell; else seconds into the greeting.
EM_JS(int, gift_page_start_from, (), {
  const m = /^#from=(scroller|farewell|[0-9]{1,5})$/.exec(location.hash || '');
  if (!m) return -1;
  return m[1] === 'scroller' ? -2 : m[1] === 'farewell' ? -3 : parseInt(m[1], 10);
});

// The soundtrack's order position at which the scroller starts.
constexpr int kScrollerOrder = 10;
}  // namespace

int main() {
  static WebPlatform platform;  // outlives main: the page may still call back into it
  {
    ShowRun run(&platform);
    const int from = gift_page_start_from();
    ShowObserver observer;
    observer.sceneStarting = [&](ShowScene scene) {
      if (scene == ShowScene::greeting && from != -1)
        platform.RunAhead(from == -2 ? kScrollerOrder : -1, from >= 0 ? 60L * from : -1);
      if (scene == ShowScene::farewell && from == -3) platform.SetRunningAhead(false);
    };
    RunShow(from == -1 ? nullptr : &observer);
  }
  gift_page_ended();
  return 0;
}
