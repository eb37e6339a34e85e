// What an export tells the person waiting for it: a progress line on standard error while it works
// (only when standard error is a terminal) and a one-line summary at the end.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ExportProgress {
 public:
  // out: where the lines go; the progress line is drawn only when out is a terminal.
  ExportProgress(std::FILE* out, int fps);

  // Called after every frame; redraws the line a few times a second.
  void Frame(long frames, const char* scene);
  // Takes the progress line off the screen, so other text starts on a clean line.
  void Clear();
  // "giftshow-render: wrote FILE (M:SS.ss, N frames at F fps, WxH, codecs, size) in S s, X× real time"
  void Summary(const std::string& file, long frames, int width, int height, const std::string& codecs,
               uint64_t bytes);

  double ElapsedSeconds() const;

 private:
  std::FILE* out_;
  int fps_;                  // frames per second of show time
  bool terminal_;            // out_ is a terminal: the progress line is drawn
  bool drawn_ = false;       // a progress line is on the screen
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

// "1:05.50" for 65.5 seconds; hours when there are any ("1:00:05.50").
std::string ShowTime(double seconds);
// "41.2 MB", "512 kB", "100 bytes"
std::string FileSize(uint64_t bytes);
