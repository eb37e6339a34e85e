// The event lines of giftshow-render --trace: scene starts and ends, state changes, modules.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/Platform.h"
#include "show/ShowSequence.h"

// The watched fields of GreetingState and FarewellState, as last seen.
struct TracedFields {
  int32_t values[13];  // in the order of the field table in RenderTrace.cpp
};

struct RenderTrace {
  std::FILE* out = nullptr;     // null: count frames, print nothing
  Platform* platform = nullptr; // asked for order position and row
  ShowScene scene = ShowScene::none;
  long lastFrame = 0;           // the last frame shown, counted from 1
  long sceneFrames = 0;         // frames shown by the running scene
  long greetingFrames = 0;      // frames shown by the greeting scene
  long farewellFrames = 0;      // frames shown by the farewell scene
  TracedFields seen{};          // the fields after the last check
};

void TraceSceneStart(RenderTrace& trace, ShowScene scene);
// Called after every frame shown.
void TraceFrame(RenderTrace& trace, long frame);
void TraceSceneEnd(RenderTrace& trace, ShowScene scene, bool finished);
void TraceMusic(RenderTrace& trace, const char* file, bool loaded, const char* tracker);
// The closing line: frames in all and per scene.
void TraceTotals(const RenderTrace& trace);
