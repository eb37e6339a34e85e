// The show from start to end: facility checks, messages, both scenes, shutdown.
#pragma once
#include <functional>

enum class ShowScene { none, greeting, farewell };

// Lets a tool watch the show without changing it. Every member may be left empty.
struct ShowObserver {
  // Called just before the scene's loop runs (its resources are loaded, its music started).
  std::function<void(ShowScene scene)> sceneStarting;
  // Called as soon as the scene's loop has returned; finished is false when Escape ended it.
  std::function<void(ShowScene scene, bool finished)> sceneEnded;
  // Called after every LoadMusic of the show; loaded is its result.
  std::function<void(int slot, const char* file, bool loaded)> musicLoaded;
};

// Called by the program's main routine inside a run (ShowRun, show/ShowRun.h). Runs the whole show
// in this thread and answers the program's exit code, 0 on every path. observer (tools only; null
// for none) is told what happens while it runs.
int RunShow(const ShowObserver* observer = nullptr);

// The scene whose loop runs now in the current run; none before, between and after the scenes.
ShowScene CurrentShowScene();
