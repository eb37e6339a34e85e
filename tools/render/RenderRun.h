// One headless run of the show from the current folder, with the outputs the options ask for.
#pragma once
#include <cstdint>

#include "tools/render/RenderOptions.h"

// What a run took, for benchmarks: the times summed over the passes.
struct RenderReport {
  long frames = 0;         // frames shown
  double seconds = 0;      // wall time of the whole run
  double convert = 0;      // seconds spent on the video's frames: gamma, enlarging, colour
  double encode = 0;       // seconds the run waited on the encoders and the file
  double flash = 0;        // seconds of the flash check
  int passes = 0;          // runs of the show (a sized video may take two or three)
  uint64_t videoBytes = 0; // size of the video file written
};

// Plays the show as giftshow-render does; answers its exit code (0, or 1 when an output could not
// be written or a requested frame was never shown). Problems go to standard error.
int RunRender(const RenderOptions& options, RenderReport* report = nullptr);
// The frames a run with these options shows, from a run that draws nothing (seconds of work).
long CountShowFrames(const RenderOptions& options, uint32_t seed);
