// The video sink: the frames as shown and the music as heard, encoded into one video file, with
// the flash check of every frame it takes. VideoSink.cpp builds it on FFmpeg's libraries; a build
// without them links NoVideoSink.cpp.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "tools/render/RenderSinks.h"

class ExportProgress;

// How an export runs: made by PlanVideo before the show starts, brought up to date by each pass's
// video sink when it finishes.
struct VideoPlan {
  long showFrames = 0;       // show frames the export runs through, for the progress line
  int passes = 1;            // runs of the show; a size limit may need a second (and a third)
  int frameStep = 1;         // show frames per video frame: 2 makes 30 fps of a 60 fps run
  int audioBitrate = 0;      // the sound, bits per second; 0: the encoder's default
  int64_t videoBitrate = 0;  // the picture in a second pass, bits per second
  std::string passLog;       // the encoder's statistics between the passes; empty: one pass
  std::string flashReport;   // what the first pass's flash check found, told when the export ends
  bool written = false;      // the video has its final name
  std::shared_ptr<ExportProgress> progress;  // the lines the person waiting reads, across the passes
};

// Called by giftshow-render when --video is given, before the show starts: checks the file name
// and the encoders, follows the show once without drawing to learn its length, and plans the
// size. False, with the reason on standard error, when the export cannot be made.
bool PlanVideo(const RenderOptions& options, uint32_t seed, VideoPlan& plan);
// The sink of pass `pass` (from 1) with the file opened and its header written. The first pass
// also checks the flashes. Null, with the reason on standard error, when it cannot start.
std::unique_ptr<RenderSink> MakeVideoSink(const RenderOptions& options, VideoPlan& plan, int pass);
// After the last pass: the flash check's findings and the cleaning up of the passes' files.
void EndVideo(VideoPlan& plan);
