// A build without FFmpeg's libraries has no video sink: asking for a video is refused at once.
#include <cstdio>

#include "tools/render/VideoSink.h"

std::unique_ptr<RenderSink> MakeVideoSink(const RenderOptions&) {
  std::fprintf(stderr, "giftshow-render: this build has no video export (built without FFmpeg's libraries)\n");
  return nullptr;
}
