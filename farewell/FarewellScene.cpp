// Placeholder farewell loop until the real scene lands: black frames until Escape or a while has passed.
#include "farewell/FarewellScene.h"

#include "platform/Presentation.h"

void RunFarewellScene() {
  for (int frame = 0; frame < 300; ++frame) {
    ClearFrame(0, 0, 0);
    PresentFrame();
    PollKeys();
    if (IsKeyDown(1)) return;
  }
}
