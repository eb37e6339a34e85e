// What an export tells the person waiting for it: a progress line on standard error while it works
// (only when standard error is a terminal), a line when it is cancelled or fails, and a one-line
// summary at the end.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// The figures of one progress line.
struct ProgressFigures {
  std::string stage;       // "pass 1 of 2"; empty for an export of one pass
  long frame = 0;          // show frames done in this stage
  long frames = 0;         // show frames of the stage; 0: not known
  int fps = 60;            // show frames per second
  std::string scene;       // "greeting: the star bursts over the scroller"
  double elapsed = 0;      // seconds since the export began
  double left = -1;        // seconds still to go, estimated; below 0: not known yet
};

// "pass 1 of 2  43 %  6:07 of 14:15  1:12 elapsed, about 1:35 left  greeting: ..." cut to width
// characters.
std::string ProgressLine(const ProgressFigures& figures, size_t width);

class ExportProgress {
 public:
  // out: where the lines go; the progress line is drawn only when out is a terminal.
  explicit ExportProgress(std::FILE* out);

  // A stage begins: its name, the show frames it runs through (0: not known), frames per second,
  // and how many more runs of the same length are expected after it (for the time left).
  void Stage(const std::string& name, long frames, int fps, int runsAfter);
  // Called after every frame; redraws the line a few times a second.
  void Frame(long frame, const char* scene);
  // Takes the progress line off the screen, so other text starts on a clean line.
  void Clear();
  // A line of text on a clean line: "giftshow-render: " and text.
  void Say(const std::string& text);
  // "giftshow-render: wrote FILE (M:SS.ss, N frames at F fps, WxH, codecs, size) in S s, X× real time"
  void Summary(const std::string& file, long frames, int fps, int width, int height, const std::string& codecs,
               uint64_t bytes);
  // What an interrupt prints: the progress line taken off a terminal, then the cancel line.
  std::string InterruptLine() const;

  double ElapsedSeconds() const;

 private:
  std::FILE* out_;
  bool terminal_;            // out_ is a terminal: the progress line is drawn
  bool drawn_ = false;       // a progress line is on the screen
  std::string stage_;
  long stageFrames_ = 0;
  int fps_ = 60;
  int runsAfter_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point stageStart_;
  std::chrono::steady_clock::time_point lastDrawn_;
};

// "1:05.50" for 65.5 seconds; hours when there are any ("1:00:05.50").
std::string ShowTime(double seconds);
// "41.2 MB", "512 kB", "100 bytes"
std::string FileSize(uint64_t bytes);
