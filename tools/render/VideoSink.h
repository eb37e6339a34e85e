// The video sink: the frames as shown and the music as heard, encoded into one video file.
// VideoSink.cpp builds it on FFmpeg's libraries; a build without them links NoVideoSink.cpp.
#pragma once
#include <memory>

#include "tools/render/RenderSinks.h"

// Called by giftshow-render before the show starts, when --video is given: the sink with the file
// opened and its header written. Null, with the reason on standard error, when the file cannot be
// started or this build has no video export.
std::unique_ptr<RenderSink> MakeVideoSink(const RenderOptions& options);
