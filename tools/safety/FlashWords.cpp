// Sentences about failing stretches: when, what the show was doing, where, how often, how much.
#include "tools/safety/FlashWords.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kMostCounted = 16;  // the analyser keeps this many changes per place

std::string Rate(int changes) {
  if (changes >= kMostCounted) return std::to_string(kMostCounted / 2) + " or more times";
  std::string text = std::to_string(changes / 2) + (changes % 2 ? ".5" : "");
  return text + " times";
}

std::string Percent(double share) {
  const long whole = std::lround(share * 100);
  if (whole < 1) return "under 1 %";
  return std::to_string(whole) + " %";
}

}  // namespace

std::string FlashClock(double seconds, bool up) {
  const long whole = static_cast<long>(up ? std::ceil(seconds - 1e-9) : std::floor(seconds + 1e-9));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

std::string FlashPlace(const FlashStretch& s, int width, int height) {
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (w * 5 >= width * 4 && h * 5 >= height * 4) return "the whole screen";
  const double cx = (s.left + s.right) / 2.0, cy = (s.top + s.bottom) / 2.0;
  const char* across = cx < width / 3.0 ? "left" : cx > width * 2 / 3.0 ? "right" : "";
  const char* down = cy < height / 3.0 ? "top" : cy > height * 2 / 3.0 ? "bottom" : "";
  std::string where;
  if (*down == '\0' && *across == '\0') where = "centre";
  else if (*down == '\0') where = across;
  else if (*across == '\0') where = down;
  else where = std::string(down) + " " + across;
  return "the " + where + " of the screen";
}

std::string DescribeFlashStretch(const FlashStretch& s, int fps, int width, int height) {
  std::string text = FlashClock(static_cast<double>(s.firstFrame) / fps, false) + "-" +
                     FlashClock(static_cast<double>(s.lastFrame) / fps, true);
  if (!s.moment.empty()) text += " (" + s.moment + ")";
  text += ": " + FlashPlace(s, width, height) + " flashes " + (s.red ? "in saturated red " : "") +
          Rate(s.changesPerSecond) + " a second over " + Percent(s.screenShare) + " of the screen";
  // A small area fails when it fills much of one field: say so, or the share above looks harmless.
  if (s.screenShare < 0.25) text += " (" + Percent(s.fieldShare) + " of the area the eye takes in at once)";
  return text;
}

std::string FlashVerdict(const std::vector<FlashStretch>& stretches) {
  if (stretches.empty())
    return "no stretch flashes more than three times a second over a quarter of the area the eye takes "
           "in at once (WCAG 2.3.1, general and red flashes)";
  const size_t n = stretches.size();
  return std::to_string(n) + (n == 1 ? " stretch flashes" : " stretches flash") +
         " more than three times a second over more than a quarter of the area the eye takes in at once "
         "(WCAG 2.3.1); flashing like this can cause seizures in people with photosensitive epilepsy";
}
