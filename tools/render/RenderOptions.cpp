// The command line of giftshow-render: strict parsing, every number checked for its range.
#include "tools/render/RenderOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A whole decimal number in min..max, nothing else in the text.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
  if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v < min || v > max) return false;
  value = v;
  return true;
}

constexpr long long kMaxFrame = 1000000000;  // far beyond any show

bool ParseKey(const std::string& text, ScriptedKeyOption& key) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return false;
  long long frame = 0, code = 0;
  if (!ParseNumber(text.substr(0, first), 1, kMaxFrame, frame)) return false;
  if (!ParseNumber(text.substr(first + 1, second - first - 1), 0, 255, code)) return false;
  const std::string state = text.substr(second + 1);
  if (state != "down" && state != "up") return false;
  key = ScriptedKeyOption{static_cast<long>(frame), static_cast<int>(code), state == "down"};
  return true;
}

bool ParsePng(const std::string& text, PngOption& png) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  long long frame = 0;
  if (!ParseNumber(text.substr(0, colon), 1, kMaxFrame, frame)) return false;
  png = PngOption{static_cast<long>(frame), text.substr(colon + 1)};
  return true;
}

}  // namespace

const char* RenderUsage() {
  return "usage: giftshow-render [options]   (plays the show from the current folder)\n"
         "  --frames N              stop after N frames in all (default: to the end of the show)\n"
         "  --fps N                 frames per second of show time (default 100)\n"
         "  --seed N                random seed, 0..4294967295 (default: from the clock)\n"
         "  --key F:CODE:down|up    set a key (PC scan code) before frame F; repeatable\n"
         "  --png F:FILE            write frame F as shown, gamma applied, as PNG; repeatable\n"
         "  --wav FILE              write the music as heard to a WAV file\n"
         "  --trace                 print one line per event on standard output\n"
         "  --help                  show this text\n"
         "Frames are numbered from 1 across the whole show. Escape is scan code 1, O 24, P 25.\n";
}

bool ParseRenderOptions(int argc, char** argv, RenderOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--trace") {
      options.trace = true;
      continue;
    }
    const bool takesValue = name == "--frames" || name == "--fps" || name == "--seed" ||
                            name == "--key" || name == "--png" || name == "--wav";
    if (!takesValue) {
      error = "unknown option " + name;
      return false;
    }
    if (i + 1 >= argc) {
      error = name + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    long long number = 0;
    bool good = true;
    if (name == "--frames") {
      good = ParseNumber(value, 1, kMaxFrame, number);
      options.frames = static_cast<long>(number);
    } else if (name == "--fps") {
      good = ParseNumber(value, 1, 1000, number);
      options.fps = static_cast<int>(number);
    } else if (name == "--seed") {
      good = ParseNumber(value, 0, 4294967295LL, number);
      options.seed = static_cast<uint32_t>(number);
      options.seedGiven = true;
    } else if (name == "--key") {
      ScriptedKeyOption key{};
      good = ParseKey(value, key);
      if (good) options.keys.push_back(key);
    } else if (name == "--png") {
      PngOption png{};
      good = ParsePng(value, png);
      if (good) options.pngs.push_back(png);
    } else {
      good = !value.empty();
      options.wav = value;
    }
    if (!good) {
      error = "bad value for " + name + ": " + value;
      return false;
    }
  }
  return true;
}
