// The shutdown in its one order: sound before music, the keyboard, the files, quads before the
// graphics they draw with.
#include "platform/Presentation.h"

void ReleaseFacilities() {
  ReleaseSound();
  ReleaseMusic();
  ReleaseKeyboard();
  CloseAllFiles();
  ReleaseQuads();
  ReleaseGraphics();
}
