// The analysis works in two layers.
// Cells of 4 x 4 pixels (linear light averaged over the four pixels measured, one in each row and
// column) follow their relative luminance and their red value
// as zigzags: a change counts once it reaches the threshold from the last turning point, so a fast
// cut and a slow ramp count alike and a flicker smaller than the threshold never does; each cell is
// then bright (its last change went up) or dark.
// Fields of the 10-degree size, placed every 2 cells (8 pixels) across and down the screen, count their bright cells.
// A field changes when that count swings by more than a quarter of the field: flashes that happen
// together, in one direction. A small star passing, a scrolling line of text or a moving picture
// turns as many cells dark as it turns bright and does not swing the count; a picture that lights
// up, a fade or a flicker does. More than six such changes within one second (more than three
// flashes) make the field fail; a frame fails while any field does.
#include "tools/safety/FlashAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace {

constexpr float kLuminanceStep = 0.1f;  // 10 % of the brightest white
constexpr float kDarkerBelow = 0.8f;    // the darker state of a general flash is below this
constexpr float kRedScale = 320.0f;     // red value = max(0, R - G - B) x 320, linear light
constexpr float kRedStep = 20.0f;       // a red change is more than this
constexpr float kSaturatedRed = 0.8f;   // R / (R + G + B) at or above: saturated red
constexpr int kFlashChanges = 7;        // changes in a second that make more than three flashes
constexpr int kRing = 16;               // change frames kept per field (a power of two)
constexpr int kCell = 4;                // pixels across and down a cell
// The pixels of a cell that are measured: one in each row and each column, like rooks on a board,
// so lines and checks one pixel wide still count at their share of the cell.
constexpr int kRookColumn[kCell] = {0, 2, 1, 3};
constexpr int kFieldStep = 2;           // cells between neighbouring fields

// sRGB level to linear light, 0..1.
struct LinearTable {
  float value[256];
  LinearTable() {
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      value[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
  }
};
const LinearTable kLinear;

// One signal of every cell, followed as a zigzag: the low and high ends of the current leg.
struct CellSignal {
  std::vector<float> low, high;
  std::vector<int8_t> direction;       // +1: the last change went up (bright), -1 down, 0 none yet
  std::vector<uint8_t> highSaturated;  // red only: the high end is a saturated red
  std::vector<int32_t> lastChange;     // frame of the cell's last change; -1: none
  bool changed = false;                // some cell changed in the frame being followed

  void Resize(size_t cells) {
    low.assign(cells, 0);
    high.assign(cells, 0);
    direction.assign(cells, 0);
    highSaturated.assign(cells, 0);
    lastChange.assign(cells, -1);
  }
};

// The fields' counts of bright cells, followed as zigzags with a quarter of the field as the step.
struct FieldSignal {
  std::vector<int32_t> low, high, direction;
  std::vector<int32_t> ring;           // frames of the last kRing changes, per field
  std::vector<int32_t> swing;          // cells of the field's last change
  std::vector<uint32_t> changes;       // changes counted, per field
  std::vector<int32_t> failingUntil;   // the field fails in the seconds ending before this frame
  int32_t anyFailingUntil = 0;

  void Resize(size_t fields) {
    low.assign(fields, 0);
    high.assign(fields, 0);
    direction.assign(fields, 0);
    ring.assign(fields * kRing, 0);
    swing.assign(fields, 0);
    changes.assign(fields, 0);
    failingUntil.assign(fields, 0);
  }

  void Record(size_t field, int32_t frame, int32_t cells, int fps) {
    int32_t* r = &ring[field * kRing];
    r[changes[field] & (kRing - 1)] = frame;
    swing[field] = cells;
    const uint32_t count = ++changes[field];
    if (count < static_cast<uint32_t>(kFlashChanges)) return;
    failingUntil[field] = r[(count - kFlashChanges) & (kRing - 1)] + fps;
    anyFailingUntil = std::max(anyFailingUntil, failingUntil[field]);
  }

  // Changes of the field in the frames after `after` (at most kRing).
  int ChangesSince(size_t field, int32_t after) const {
    const int32_t* r = &ring[field * kRing];
    const uint32_t count = std::min<uint32_t>(changes[field], kRing);
    int n = 0;
    for (uint32_t i = 1; i <= count; ++i)
      if (r[(changes[field] - i) & (kRing - 1)] > after) ++n;
    return n;
  }
  int32_t Latest(size_t field) const { return ring[field * kRing + ((changes[field] - 1) & (kRing - 1))]; }
};

struct OpenStretch {
  bool open = false;
  FlashStretch stretch;
  std::map<std::string, long> moments;  // label -> failing frames
};

}  // namespace

int FlashFieldWidth(int width) { return std::max(1, static_cast<int>(std::lround(width * 341.0 / 1024))); }
int FlashFieldHeight(int height) { return std::max(1, static_cast<int>(std::lround(height * 256.0 / 768))); }

struct FlashAnalyser::State {
  int width = 0, height = 0, fps = 1;
  int cellsAcross = 0, cellsDown = 0;
  int fieldAcross = 1, fieldDown = 1;    // the 10-degree field in cells
  std::vector<int> fieldX, fieldY;       // the fields' left columns and top rows, cells
  long frames = 0;
  std::vector<uint32_t> previous;        // the last frame, to skip unchanged bands of rows
  std::vector<uint32_t> samples;         // each cell's measured pixels in the last frame
  CellSignal luminance, red;
  FieldSignal luminanceFields, redFields;
  std::vector<uint32_t> sums;            // summed-area table of bright cells, (across + 1) x (down + 1)
  OpenStretch open[2];                   // general, red
  std::vector<FlashStretch> closed;

  size_t Cells() const { return static_cast<size_t>(cellsAcross) * cellsDown; }
  size_t Fields() const { return fieldX.size() * fieldY.size(); }

  static void Place(std::vector<int>& at, int cells, int field) {
    for (int p = 0; p + field <= cells; p += kFieldStep) at.push_back(p);
    if (at.empty() || at.back() + field < cells) at.push_back(std::max(0, cells - field));
  }

  void StepCell(size_t cell, float r, float g, float b, bool first, int32_t frame) {
    const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float total = r + g + b;
    const float rv = std::max(0.0f, r - g - b) * kRedScale;
    const bool saturated = total > 0 && r >= kSaturatedRed * total;
    if (first) {
      luminance.low[cell] = luminance.high[cell] = l;
      red.low[cell] = red.high[cell] = rv;
      red.highSaturated[cell] = saturated;
      return;
    }
    StepLuminance(cell, l, frame);
    // A cell that never held any red has nothing to follow.
    if (rv > 0 || red.high[cell] > 0) StepRed(cell, rv, saturated, frame);
  }

  // A general change: by at least the step from the last turning point, the darker end below 0.8.
  void StepLuminance(size_t cell, float v, int32_t frame) {
    CellSignal& z = luminance;
    float& lo = z.low[cell];
    float& hi = z.high[cell];
    int8_t& dir = z.direction[cell];
    if (dir >= 0 && v > hi) hi = v;
    if (dir <= 0 && v < lo) lo = v;
    if (dir <= 0 && v - lo >= kLuminanceStep && lo < kDarkerBelow) {
      dir = 1;
      hi = v;
    } else if (dir >= 0 && hi - v >= kLuminanceStep && v < kDarkerBelow) {
      dir = -1;
      lo = v;
    } else {
      return;
    }
    z.lastChange[cell] = frame;
    z.changed = true;
  }

  // A red change: the red value moves by more than 20 and its redder end is a saturated red.
  void StepRed(size_t cell, float v, bool saturated, int32_t frame) {
    CellSignal& z = red;
    float& lo = z.low[cell];
    float& hi = z.high[cell];
    int8_t& dir = z.direction[cell];
    if (dir >= 0 && v > hi) {
      hi = v;
      z.highSaturated[cell] = saturated;
    }
    if (dir <= 0 && v < lo) lo = v;
    if (dir <= 0 && v - lo > kRedStep && saturated) {
      dir = 1;
      hi = v;
      z.highSaturated[cell] = 1;
    } else if (dir >= 0 && hi - v > kRedStep && z.highSaturated[cell]) {
      dir = -1;
      lo = v;
    } else {
      return;
    }
    z.lastChange[cell] = frame;
    z.changed = true;
  }

  void Follow(const uint32_t* pixels) {
    const bool first = frames == 0;
    const int32_t frame = static_cast<int32_t>(frames);
    const float* lin = kLinear.value;
    for (int cy = 0; cy < cellsDown; ++cy) {
      const int y0 = kCell * cy;
      const int rows = std::min(kCell, height - y0);
      const size_t band = static_cast<size_t>(y0) * width;
      const size_t bandBytes = static_cast<size_t>(rows) * width * sizeof(uint32_t);
      // Most of a frame is as it was: a band of rows that did not change is passed over whole.
      if (!first && std::memcmp(pixels + band, previous.data() + band, bandBytes) == 0) continue;
      std::memcpy(previous.data() + band, pixels + band, bandBytes);
      for (int cx = 0; cx < cellsAcross; ++cx) {
        const int x0 = kCell * cx;
        const int cols = std::min(kCell, width - x0);
        uint32_t taken[kCell];
        int n = 0;
        bool same = !first;
        for (int row = 0; row < rows; ++row) {
          const int col = kRookColumn[row] < cols ? kRookColumn[row] : cols - 1;
          const uint32_t p = pixels[band + static_cast<size_t>(row) * width + x0 + col] & 0xFFFFFFu;
          uint32_t& kept = samples[(static_cast<size_t>(cy) * cellsAcross + cx) * kCell + row];
          same = same && kept == p;
          kept = p;
          taken[n++] = p;
        }
        if (same) continue;  // in a changed band, most cells are still as they were
        float r = 0, g = 0, b = 0;
        for (int k = 0; k < n; ++k) {
          r += lin[(taken[k] >> 16) & 0xFF];
          g += lin[(taken[k] >> 8) & 0xFF];
          b += lin[taken[k] & 0xFF];
        }
        const float share = 1.0f / static_cast<float>(n);
        StepCell(static_cast<size_t>(cy) * cellsAcross + cx, r * share, g * share, b * share, first, frame);
      }
    }
  }

  // Counts every field's bright cells and follows the counts.
  void FollowFields(const CellSignal& cells, FieldSignal& fields) {
    const int32_t frame = static_cast<int32_t>(frames);
    const size_t stride = static_cast<size_t>(cellsAcross) + 1;
    for (int y = 0; y < cellsDown; ++y) {
      uint32_t run = 0;
      const int8_t* dir = &cells.direction[static_cast<size_t>(y) * cellsAcross];
      const uint32_t* above = &sums[static_cast<size_t>(y) * stride];
      uint32_t* row = &sums[static_cast<size_t>(y + 1) * stride];
      for (int x = 0; x < cellsAcross; ++x) {
        run += dir[x] > 0;
        row[x + 1] = above[x + 1] + run;
      }
    }
    const int32_t quarter = fieldAcross * fieldDown / 4;
    size_t field = 0;
    for (const int fy : fieldY) {
      const uint32_t* top = &sums[static_cast<size_t>(fy) * stride];
      const uint32_t* bottom = &sums[static_cast<size_t>(fy + fieldDown) * stride];
      for (const int fx : fieldX) {
        const auto count =
            static_cast<int32_t>(bottom[fx + fieldAcross] - bottom[fx] - top[fx + fieldAcross] + top[fx]);
        int32_t& lo = fields.low[field];
        int32_t& hi = fields.high[field];
        int32_t& dir = fields.direction[field];
        if (dir >= 0 && count > hi) hi = count;
        if (dir <= 0 && count < lo) lo = count;
        if (dir <= 0 && count - lo > quarter) {
          dir = 1;
          fields.Record(field, frame, count - lo, fps);
          hi = count;
        } else if (dir >= 0 && hi - count > quarter) {
          dir = -1;
          fields.Record(field, frame, hi - count, fps);
          lo = count;
        }
        ++field;
      }
    }
  }

  // When some field fails in the second that ends with this frame: what the frame adds to the
  // stretch of its kind.
  void Judge(const CellSignal& cells, const FieldSignal& fields, OpenStretch& o, bool isRed, const char* moment) {
    const int32_t frame = static_cast<int32_t>(frames);
    if (frame >= fields.anyFailingUntil) return;
    FlashStretch found;
    found.firstFrame = frame;
    found.lastFrame = 0;
    int left = cellsAcross, top = cellsDown, right = 0, bottom = 0;
    int32_t largestSwing = 0;
    bool any = false;
    size_t field = 0;
    for (const int fy : fieldY) {
      for (const int fx : fieldX) {
        if (fields.failingUntil[field] > frame) {
          any = true;
          found.firstFrame = std::min<long>(found.firstFrame, fields.failingUntil[field] - fps);
          found.lastFrame = std::max<long>(found.lastFrame, fields.Latest(field));
          found.changesPerSecond = std::max(found.changesPerSecond, fields.ChangesSince(field, frame - fps));
          largestSwing = std::max(largestSwing, fields.swing[field]);
          left = std::min(left, fx);
          top = std::min(top, fy);
          right = std::max(right, fx + fieldAcross);
          bottom = std::max(bottom, fy + fieldDown);
        }
        ++field;
      }
    }
    if (!any) return;
    // The places within the failing fields that changed in this second, and the box around them.
    long changed = 0;
    int cl = right, ct = bottom, cr = left, cb = top;
    for (int y = top; y < bottom; ++y) {
      const int32_t* last = &cells.lastChange[static_cast<size_t>(y) * cellsAcross];
      for (int x = left; x < right; ++x) {
        if (last[x] <= frame - fps) continue;
        ++changed;
        cl = std::min(cl, x);
        cr = std::max(cr, x + 1);
        ct = std::min(ct, y);
        cb = std::max(cb, y + 1);
      }
    }
    if (changed == 0) {
      cl = left;
      ct = top;
      cr = right;
      cb = bottom;
    }
    found.screenShare = static_cast<double>(changed) / static_cast<double>(Cells());
    found.fieldShare = std::min(1.0, static_cast<double>(largestSwing) / (static_cast<double>(fieldAcross) * fieldDown));
    found.left = std::min(width, cl * kCell);
    found.top = std::min(height, ct * kCell);
    found.right = std::min(width, cr * kCell);
    found.bottom = std::min(height, cb * kCell);
    Add(o, isRed, found, moment);
  }

  void Add(OpenStretch& o, bool isRed, const FlashStretch& f, const char* moment) {
    FlashStretch& s = o.stretch;
    // Failing seconds less than a second apart make one stretch.
    if (o.open && f.firstFrame > s.lastFrame + fps) Close(o);
    if (!o.open) {
      o.open = true;
      o.moments.clear();
      s = f;
      s.red = isRed;
    }
    s.firstFrame = std::min(s.firstFrame, f.firstFrame);
    s.lastFrame = std::max(s.lastFrame, f.lastFrame);
    s.changesPerSecond = std::max(s.changesPerSecond, f.changesPerSecond);
    s.screenShare = std::max(s.screenShare, f.screenShare);
    s.fieldShare = std::max(s.fieldShare, f.fieldShare);
    s.left = std::min(s.left, f.left);
    s.top = std::min(s.top, f.top);
    s.right = std::max(s.right, f.right);
    s.bottom = std::max(s.bottom, f.bottom);
    if (moment != nullptr) ++o.moments[moment];
  }

  static void Settle(OpenStretch& o) {
    long most = 0;
    for (const auto& [label, count] : o.moments)
      if (count > most) {
        most = count;
        o.stretch.moment = label;
      }
  }

  void Close(OpenStretch& o) {
    if (!o.open) return;
    Settle(o);
    closed.push_back(o.stretch);
    o.open = false;
  }
};

FlashAnalyser::FlashAnalyser(int width, int height, int fps) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.width = std::max(1, width);
  s.height = std::max(1, height);
  s.fps = std::max(1, fps);
  s.cellsAcross = (s.width + kCell - 1) / kCell;
  s.cellsDown = (s.height + kCell - 1) / kCell;
  s.fieldAcross = std::clamp((FlashFieldWidth(s.width) + kCell / 2) / kCell, 1, s.cellsAcross);
  s.fieldDown = std::clamp((FlashFieldHeight(s.height) + kCell / 2) / kCell, 1, s.cellsDown);
  State::Place(s.fieldX, s.cellsAcross, s.fieldAcross);
  State::Place(s.fieldY, s.cellsDown, s.fieldDown);
  s.previous.assign(static_cast<size_t>(s.width) * s.height, 0);
  s.samples.assign(s.Cells() * kCell, 0);
  s.luminance.Resize(s.Cells());
  s.red.Resize(s.Cells());
  s.luminanceFields.Resize(s.Fields());
  s.redFields.Resize(s.Fields());
  s.sums.assign((static_cast<size_t>(s.cellsAcross) + 1) * (s.cellsDown + 1), 0);
}

FlashAnalyser::~FlashAnalyser() = default;

void FlashAnalyser::AddFrame(const uint32_t* pixels, const char* moment) {
  State& s = *state_;
  s.luminance.changed = s.red.changed = false;
  s.Follow(pixels);
  // The counts only move when a cell changed.
  if (s.luminance.changed) s.FollowFields(s.luminance, s.luminanceFields);
  if (s.red.changed) s.FollowFields(s.red, s.redFields);
  s.Judge(s.luminance, s.luminanceFields, s.open[0], false, moment);
  s.Judge(s.red, s.redFields, s.open[1], true, moment);
  ++s.frames;
}

std::vector<FlashStretch> FlashAnalyser::Stretches() const {
  std::vector<FlashStretch> all = state_->closed;
  for (const OpenStretch& o : state_->open) {
    if (!o.open) continue;
    OpenStretch settled = o;
    State::Settle(settled);
    all.push_back(settled.stretch);
  }
  std::stable_sort(all.begin(), all.end(), [](const FlashStretch& a, const FlashStretch& b) {
    return a.firstFrame != b.firstFrame ? a.firstFrame < b.firstFrame : !a.red && b.red;
  });
  return all;
}

long FlashAnalyser::Frames() const { return state_->frames; }
int FlashAnalyser::Fps() const { return state_->fps; }
int FlashAnalyser::Width() const { return state_->width; }
int FlashAnalyser::Height() const { return state_->height; }
