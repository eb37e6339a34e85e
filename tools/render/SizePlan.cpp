// The figures behind the plan come from exports of the default show (the README's "Send it as a
// video" tells them): where 30 frames a second look better than 60 at the same size, how the
// sound's share grows with the budget, and the picture rate below which text and stars smear.
#include "tools/render/SizePlan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

const SizeTarget kTargets[] = {
    {"email", 18000000,
     "mail carries a file as base64, a third larger: 18 MB travels as about 24.6 MB, under the 25 MB "
     "that Gmail and most mail servers take, and stays under Outlook.com's 20 MB for attachments"},
    {"whatsapp", 16000000, "WhatsApp plays a video in the chat up to 16 MB; larger ones arrive as documents"},
    {"signal", 100000000, "Signal's limit for one attachment is 100 MB"},
    {"telegram", 2000000000, "Telegram takes files up to 2 GB, so the default quality always fits"},
};

constexpr double kAim = 0.98;              // of the limit: a second pass lands within about 1 %
constexpr int kAacBlock = 1024;            // samples per AAC frame
constexpr int kMusicRate = 44100;
// Picture rates, bits per second at 640 x 480 (times the enlargement).
constexpr int64_t kFullRateFrom = 450000;  // below this 30 frames a second look better than 60
constexpr int64_t kLeastPicture = 90000;   // at 30 fps: less and the scroller's letters break up

// The sound's rate for a whole budget of total bits per second: the picture keeps most of it.
int AudioBitrateFor(int64_t total) {
  if (total >= 1500000) return 160000;
  if (total >= 700000) return 128000;
  if (total >= 350000) return 96000;
  if (total >= 150000) return 64000;
  return 48000;
}

// Bytes of the MP4's index and headers: sizes, times and offsets per video frame and sound block.
uint64_t OverheadBytes(double seconds, double videoFps) {
  const double frames = seconds * videoFps;
  const double blocks = seconds * kMusicRate / kAacBlock;
  return static_cast<uint64_t>(16 * frames + 8 * blocks + 50000);
}

}  // namespace

const SizeTarget* FindSizeTarget(const std::string& name) {
  for (const SizeTarget& t : kTargets)
    if (name == t.name) return &t;
  return nullptr;
}

std::string SizeTargetNames() {
  std::string names;
  for (const SizeTarget& t : kTargets) names += (names.empty() ? "" : "|") + std::string(t.name);
  return names;
}

bool ParseSize(const std::string& text, uint64_t& bytes) {
  size_t i = 0;
  while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
  const std::string number = text.substr(0, i);
  if (number.empty() || number.front() == '.' || std::count(number.begin(), number.end(), '.') > 1) return false;
  std::string unit = text.substr(i);
  unit.erase(std::remove(unit.begin(), unit.end(), ' '), unit.end());
  for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (unit.size() == 2 && unit[1] == 'B') unit.pop_back();
  double scale = 0;
  if (unit.empty() || unit == "B") scale = 1;
  else if (unit == "K") scale = 1e3;
  else if (unit == "M") scale = 1e6;
  else if (unit == "G") scale = 1e9;
  else return false;
  if ((unit.empty() || unit == "B") && number.find('.') != std::string::npos) return false;
  const double value = std::strtod(number.c_str(), nullptr) * scale;
  if (!(value >= 1) || value > 1e15) return false;
  bytes = static_cast<uint64_t>(std::floor(value));
  return true;
}

SizePlan PlanSize(uint64_t maxBytes, double seconds, int showFps, int audioBitrate) {
  SizePlan plan;
  seconds = std::max(seconds, 0.1);
  const bool canHalve = showFps >= 50 && showFps % 2 == 0;
  auto split = [&](int step) {
    const double videoFps = static_cast<double>(showFps) / step;
    const double budget = static_cast<double>(maxBytes) * kAim - static_cast<double>(OverheadBytes(seconds, videoFps));
    const int64_t total = static_cast<int64_t>(std::max(0.0, budget) * 8 / seconds);
    plan.frameStep = step;
    plan.audioBitrate = audioBitrate > 0 ? audioBitrate : AudioBitrateFor(total);
    plan.videoBitrate = std::max<int64_t>(0, total - plan.audioBitrate);
  };
  split(1);
  if (canHalve && plan.videoBitrate < kFullRateFrom) split(2);
  // The least rate grows with the frame rate when the show's own rate is kept.
  plan.leastVideoBitrate = plan.frameStep == 1 && showFps > 30 ? kLeastPicture * showFps / 30 : kLeastPicture;
  plan.watchable = plan.videoBitrate >= plan.leastVideoBitrate;
  const double videoFps = static_cast<double>(showFps) / plan.frameStep;
  const double neededBits = static_cast<double>(plan.leastVideoBitrate + plan.audioBitrate) * seconds / 8;
  plan.leastBytes = static_cast<uint64_t>((neededBits + static_cast<double>(OverheadBytes(seconds, videoFps))) / kAim);
  return plan;
}

int64_t PictureBitrateFor(uint64_t maxBytes, double seconds, uint64_t audioBytes, uint64_t overheadBytes) {
  const double budget = static_cast<double>(maxBytes) * kAim - static_cast<double>(audioBytes + overheadBytes);
  return static_cast<int64_t>(std::max(0.0, budget) * 8 / std::max(seconds, 0.1));
}
