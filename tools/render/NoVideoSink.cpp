// A build without FFmpeg's libraries has no video sink: asking for a video is refused at once.
#include <cstdio>

#include "tools/render/VideoSink.h"

bool PlanVideo(const RenderOptions&, uint32_t, VideoPlan&) {
  std::fprintf(stderr, "giftshow-render: this build has no video export (built without FFmpeg's libraries)\n");
  return false;
}

std::unique_ptr<RenderSink> MakeVideoSink(const RenderOptions&, VideoPlan&, int) { return nullptr; }

void EndVideo(VideoPlan&) {}
