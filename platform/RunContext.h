// The run context: everything one run of the show holds, from start-up to shutdown. A run makes a
// context, which is current while it lives (the operations of Presentation.h work on the current
// one), and drops it; nothing of the run outlives it. The pointer to the current context is the
// program's only mutable global, so one process can run the show any number of times.
#pragma once
#include <random>

#include "platform/decode/PictureDecode.h"
#include "platform/draw/CanvasState.h"
#include "platform/draw/FramePace.h"
#include "platform/draw/QuadState.h"
#include "platform/files/TextFiles.h"
#include "platform/input/KeyboardState.h"

class Platform;
// The records of the layers above the platform, owned by the run that makes the context
// (ShowRun, show/ShowRun.h) and reached through it: the platform knows only their names.
struct GreetingRecords;  // greeting/GreetingRecords.h
struct FarewellRecords;  // farewell/FarewellRecords.h
struct ShowRecords;      // show/ShowRun.h

struct RunContext {
  // Becomes the current context; device (may be null for drawing-only uses) is the realisation
  // the operations use. The context current before comes back when this one is dropped.
  explicit RunContext(Platform* device = nullptr);
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  Platform* device;            // the realisation behind the operations; null: none
  PictureFormats decoders;     // formats LoadPicture decodes besides BMP (AddJpegDecoder, ...)
  CanvasState canvas;          // back buffer, blend buffer, pictures, gamma ramps
  QuadState quads;             // the quad registry
  FramePace pace;              // refresh rate, frame cap, screen open
  KeyboardState keyboard;      // the key snapshot and release flags
  TextFiles text;              // the open text files and the text buffer
  std::mt19937 random;         // the one random generator (SeedRandom, RandomUpTo)
  GreetingRecords* greeting = nullptr;
  FarewellRecords* farewell = nullptr;
  ShowRecords* show = nullptr;

 private:
  RunContext* previous_;       // current before this one
};

namespace run_context_detail {
extern RunContext* current;
[[noreturn]] void NoCurrentRun();
}  // namespace run_context_detail

// The current context. Every operation runs inside a run; calling one without a context is a
// programming error, not a user's, and ends the program.
inline RunContext& CurrentRun() {
  if (run_context_detail::current == nullptr) [[unlikely]]
    run_context_detail::NoCurrentRun();
  return *run_context_detail::current;
}
