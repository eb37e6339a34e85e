// Flash safety of frames as they are shown: where, when and how often the picture flashes, by the
// general and red flash thresholds of WCAG 2.x success criterion 2.3.1 ("Three Flashes or Below
// Threshold"). A flash is a pair of opposing changes; a stretch fails when more than three flashes
// within one second cover more than a quarter of a 10-degree field of view somewhere on the screen.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One stretch of frames that fails the thresholds.
struct FlashStretch {
  long firstFrame = 0;          // first frame that takes part, counted from 0
  long lastFrame = 0;           // last such frame, inclusive
  bool red = false;             // saturated red flashes; otherwise general (luminance) flashes
  int changesPerSecond = 0;     // opposing changes within one second where it flashes most (two make one flash)
  double screenShare = 0;       // largest share of the whole screen flashing within one second, 0..1
  double fieldShare = 0;        // largest share of one 10-degree field flashing, 0..1
  int left = 0, top = 0;        // pixels: the box around every place that flashed, right and bottom exclusive
  int right = 0, bottom = 0;
  std::string moment;           // the label most of its failing frames carried; empty: none given
};

// Size of the 10-degree field on a width x height picture, pixels: WCAG's 341 x 256 of a 1024 x 768
// screen, scaled with the picture (213 x 160 for 640 x 480).
int FlashFieldWidth(int width);
int FlashFieldHeight(int height);

class FlashAnalyser {
 public:
  // Frames of width x height pixels at fps frames a second.
  FlashAnalyser(int width, int height, int fps);
  ~FlashAnalyser();
  FlashAnalyser(const FlashAnalyser&) = delete;
  FlashAnalyser& operator=(const FlashAnalyser&) = delete;

  // The next frame as the viewer sees it: 0x00RRGGBB, rows packed. moment: a few words on what is
  // on screen (kept by pointer until the next call), or null.
  void AddFrame(const uint32_t* pixels, const char* moment = nullptr);
  // Every failing stretch so far, ordered by first frame; the frames added after it may extend
  // stretches that are still open.
  std::vector<FlashStretch> Stretches() const;

  long Frames() const;  // frames added
  int Fps() const;
  int Width() const;
  int Height() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
