// The progress line is redrawn in place with a carriage return and an erase to the line's end.
#include "tools/render/ExportProgress.h"

#include <unistd.h>

#include <cmath>

ExportProgress::ExportProgress(std::FILE* out, int fps)
    : out_(out),
      fps_(fps > 0 ? fps : 1),
      terminal_(out != nullptr && ::isatty(::fileno(out)) != 0),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

double ExportProgress::ElapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ExportProgress::Frame(long frames, const char* scene) {
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(250)) return;
  lastDrawn_ = now;
  const double shown = static_cast<double>(frames) / fps_;
  const double elapsed = ElapsedSeconds();
  std::fprintf(out_, "\rframe %ld  %s of show  %s  %.1fx real time\x1b[K", frames, ShowTime(shown).c_str(),
               scene, elapsed > 0 ? shown / elapsed : 0.0);
  std::fflush(out_);
  drawn_ = true;
}

void ExportProgress::Clear() {
  if (!drawn_) return;
  std::fputs("\r\x1b[K", out_);
  std::fflush(out_);
  drawn_ = false;
}

void ExportProgress::Summary(const std::string& file, long frames, int width, int height,
                             const std::string& codecs, uint64_t bytes) {
  Clear();
  if (out_ == nullptr) return;
  const double shown = static_cast<double>(frames) / fps_;
  const double elapsed = ElapsedSeconds();
  std::fprintf(out_, "giftshow-render: wrote %s (%s, %ld frames at %d fps, %dx%d, %s, %s) in %.1f s, %.1fx real time\n",
               file.c_str(), ShowTime(shown).c_str(), frames, fps_, width, height, codecs.c_str(),
               FileSize(bytes).c_str(), elapsed, elapsed > 0 ? shown / elapsed : 0.0);
}

std::string ShowTime(double seconds) {
  const long hundredths = std::lround(seconds * 100);
  const long hours = hundredths / 360000;
  const long minutes = hundredths / 6000 % 60;
  const double rest = static_cast<double>(hundredths % 6000) / 100;
  char text[32];
  if (hours > 0) std::snprintf(text, sizeof text, "%ld:%02ld:%05.2f", hours, minutes, rest);
  else std::snprintf(text, sizeof text, "%ld:%05.2f", minutes, rest);
  return text;
}

std::string FileSize(uint64_t bytes) {
  char text[32];
  if (bytes >= 1000000) std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  else if (bytes >= 1000) std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1e3);
  else std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  return text;
}
