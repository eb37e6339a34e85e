// The command line of giftshow-render.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ScriptedKeyOption {
  long frame;  // the key takes this state before frame `frame`, frames counted from 1
  int code;    // PC scan code, 0..255
  bool down;
};

struct PngOption {
  long frame;        // frame to write, counted from 1
  std::string file;  // PNG file to write
};

struct RenderOptions {
  long frames = -1;        // stop after this many frames; -1: play to the end of the show
  int fps = 100;           // frames per second of show time
  bool seedGiven = false;  // false: seed from the clock
  uint32_t seed = 0;       // tick count handed to SeedRandom
  std::vector<ScriptedKeyOption> keys;
  std::vector<PngOption> pngs;
  std::string wav;         // music output file; empty: none
  bool trace = false;      // event lines on standard output
};

// Reads argv into options. On a bad command line answers false with the reason in error.
bool ParseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error);
// The usage text, one option a line.
const char* RenderUsage();
