// The flash check in plain words, for the export's summary and the folder check's report.
#pragma once
#include <string>
#include <vector>

#include "tools/safety/FlashAnalyser.h"

// "0:42-0:47 (the beat pulse): the centre of the screen flashes 4 times a second over 60 % of the
// screen". Times are show time from the first analysed frame, at fps frames a second.
std::string DescribeFlashStretch(const FlashStretch& stretch, int fps, int width, int height);
// Where on a width x height picture the box lies: "the whole screen", "the centre of the screen",
// "the top left of the screen", ...
std::string FlashPlace(const FlashStretch& stretch, int width, int height);
// One line on the outcome: that nothing fails, or how many stretches fail and what that means.
std::string FlashVerdict(const std::vector<FlashStretch>& stretches);
// "1:05" for 65.4 seconds, rounded down; rounded up when up is true. Hours when there are any.
std::string FlashClock(double seconds, bool up);
