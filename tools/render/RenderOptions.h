// The command line of giftshow-render.
#pragma once
#include <cstdint>
#include <optional>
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
  int fps = 100;           // frames per second of show time (60 when a video is written)
  bool seedGiven = false;  // false: seed from the clock
  uint32_t seed = 0;       // tick count handed to SeedRandom
  std::vector<ScriptedKeyOption> keys;
  std::vector<PngOption> pngs;
  std::string wav;         // music output file; empty: none
  bool trace = false;      // event lines on standard output
  std::string video;       // video output file; empty: none
  int scale = 1;           // video pixels per show pixel across and down, 1..4
  int quality = -1;        // video CRF (lower is better); -1: the encoder's default here
  uint64_t maxSize = 0;    // bytes the video must stay under (--max-size, --for); 0: no limit
  std::string target;      // --for: the named place it is sent to; empty: none
  int audioBitrate = 0;    // the video's sound, bits per second; 0: chosen with the size
};

// Reads argv into options. Answers nothing when the run goes on; otherwise the exit code after
// the usage text (--help: 0, on standard output) or the reason for a bad command line (2, on
// standard error) has been printed.
std::optional<int> ParseRenderOptions(int argc, char** argv, RenderOptions& options);
