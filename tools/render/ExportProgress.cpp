// The progress line is redrawn in place with a carriage return and an erase to the line's end; it
// is cut to the terminal's width, since a wrapped line could not be redrawn.
#include "tools/render/ExportProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

// "1:05" (whole seconds, rounded); hours when there are any.
std::string Clock(double seconds) {
  // Rounding comes before the split into minutes and seconds, so 59.6 reads 1:00 and never 0:60.
  // Negative times count as zero.
  const long whole = std::lround(std::max(0.0, seconds));
  char text[32];
  if (whole >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  else std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// Asked anew at each redraw, so a resized window is followed. When the call fails or reports no
// columns, 80 is assumed.
size_t TerminalWidth(std::FILE* out) {
  winsize size{};
  if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

std::string ProgressLine(const ProgressFigures& f, size_t width) {
  std::string line = f.stage.empty() ? "" : f.stage + "  ";
  // At least 1 frame per second is assumed, so an fps of 0 cannot divide by zero.
  const double shown = static_cast<double>(f.frame) / std::max(1, f.fps);
  if (f.frames > 0) {
    // Whole-number division rounds down: 599 of 600 frames is still 99 %. The cap holds it at 100
    // when more frames are shown than the stage was announced with.
    const long percent = std::min(100L, f.frame * 100 / f.frames);
    line += std::to_string(percent) + " %  " + Clock(shown) + " of " +
            Clock(static_cast<double>(f.frames) / std::max(1, f.fps));
  } else {
    line += Clock(shown) + " of show";
  }
  line += "  " + Clock(f.elapsed) + " elapsed";
  line += f.left >= 0 ? ", about " + Clock(f.left) + " left" : "";
  if (!f.scene.empty()) line += "  " + f.scene;
  // One column stays free, since filling the last one can already make a terminal wrap.
  if (width > 1 && line.size() > width - 1) line.resize(width - 1);
  return line;
}

// A null out is tested before fileno sees it and counts as no terminal. start_ is declared ahead
// of the two times copied from it, and so is set first.
ExportProgress::ExportProgress(std::FILE* out)
    : out_(out),
      terminal_(out != nullptr && ::isatty(::fileno(out)) != 0),
      start_(std::chrono::steady_clock::now()),
      stageStart_(start_),
      lastDrawn_(start_) {}

double ExportProgress::ElapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Restarts the clock behind the time-left estimate, so the pace of one stage does not colour the
// next. start_ stays, as elapsed time covers the whole export.
void ExportProgress::Stage(const std::string& name, long frames, int fps, int runsAfter) {
  stage_ = name;
  stageFrames_ = frames;
  fps_ = fps > 0 ? fps : 1;
  runsAfter_ = runsAfter;
  stageStart_ = std::chrono::steady_clock::now();
}

void ExportProgress::Frame(long frame, const char* scene) {
  // Also covers a null out_, so the drawing below can use it unchecked.
  if (!terminal_) return;
  const auto now = std::chrono::steady_clock::now();
  // After Clear drawn_ is false, so the next frame redraws at once instead of waiting out the 250
  // ms.
  if (drawn_ && now - lastDrawn_ < std::chrono::milliseconds(250)) return;
  lastDrawn_ = now;
  ProgressFigures f;
  f.stage = stage_;
  f.frame = frame;
  f.frames = stageFrames_;
  f.fps = fps_;
  f.scene = scene != nullptr ? scene : "";
  f.elapsed = ElapsedSeconds();
  // The pace of this stage so far, once it has run long enough to mean something.
  const double inStage = std::chrono::duration<double>(now - stageStart_).count();
  // Until then f.left keeps its -1 and the line leaves the estimate out.
  if (stageFrames_ > 0 && frame > 0 && inStage >= 2) {
    // For example 120 of 600 frames in 4 s with one more run expected: 1/30 s a frame times 480 +
    // 600 frames gives 36 s left.
    const double perFrame = inStage / static_cast<double>(frame);
    const double framesLeft = static_cast<double>(std::max(0L, stageFrames_ - frame)) +
                              static_cast<double>(runsAfter_) * static_cast<double>(stageFrames_);
    f.left = perFrame * framesLeft;
  }
  std::fprintf(out_, "\r%s\x1b[K", ProgressLine(f, TerminalWidth(out_)).c_str());
  // The line has no newline, so without the flush it could sit in the buffer.
  std::fflush(out_);
  drawn_ = true;
}

void ExportProgress::Clear() {
  // Only Frame sets drawn_, and only on a terminal, so no escape codes reach a file or pipe, and a
  // null out_ is not written to.
  if (!drawn_) return;
  std::fputs("\r\x1b[K", out_);
  std::fflush(out_);
  drawn_ = false;
}

void ExportProgress::Say(const std::string& text) {
  Clear();
  if (out_ == nullptr) return;
  std::fprintf(out_, "giftshow-render: %s\n", text.c_str());
  std::fflush(out_);
}

// Depends on terminal_, not drawn_, so the text can be made ahead of the interrupt, whether or not
// a line is showing by then.
std::string ExportProgress::InterruptLine() const {
  return std::string(terminal_ ? "\r\x1b[K" : "") + "giftshow-render: cancelled: nothing written\n";
}

void ExportProgress::Summary(const std::string& file, long frames, int fps, int width, int height,
                             const std::string& codecs, uint64_t bytes) {
  const double shown = static_cast<double>(frames) / std::max(1, fps);
  const double elapsed = ElapsedSeconds();
  char text[512];
  // The last figure is show time over working time: 855 s of show made in 171 s is 5.0x.
  std::snprintf(text, sizeof text, "wrote %s (%s, %ld frames at %d fps, %dx%d, %s, %s) in %.1f s, %.1fx real time",
                file.c_str(), ShowTime(shown).c_str(), frames, fps, width, height, codecs.c_str(),
                FileSize(bytes).c_str(), elapsed, elapsed > 0 ? shown / elapsed : 0.0);
  Say(text);
}

std::string ShowTime(double seconds) {
  // Rounded to hundredths before splitting, so 59.999 becomes 1:00.00 rather than 0:60.00. 65.5
  // gives 6550: one minute and 550 hundredths, padded to 05.50.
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
  // Decimal units: a MB is 1,000,000 bytes, not 1,048,576.
  if (bytes >= 1000000) std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  else if (bytes >= 1000) std::snprintf(text, sizeof text, "%.0f kB", static_cast<double>(bytes) / 1e3);
  else std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  return text;
}
