// Placeholder greeting loop until the real scene lands: black frames until Escape, or true after a while.
#include "greeting/GreetingScene.h"

#include "platform/Presentation.h"

bool RunGreetingScene() {
  for (int frame = 0; frame < 300; ++frame) {
    ClearFrame(0, 0, 0);
    PresentFrame();
    PollKeys();
    if (IsKeyDown(1)) return false;
  }
  return true;
}
