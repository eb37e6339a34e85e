// giftshow-render: plays the show from the current folder headless, with lockstep clock and music;
// writes chosen frames as PNG, the music as WAV, the whole show as a video and, on request, a
// trace of the show's events.
#include "tools/render/RenderOptions.h"
#include "tools/render/RenderRun.h"

int main(int argc, char** argv) {
  RenderOptions options;
  if (const auto exitCode = ParseRenderOptions(argc, argv, options)) return *exitCode;
  return RunRender(options);
}
