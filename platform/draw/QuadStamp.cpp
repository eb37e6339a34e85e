// Quad stamps: when a shape may be stamped, building the stamp, and laying it down.
#include "platform/draw/QuadStamp.h"

#include <algorithm>

#include "platform/draw/QuadSpans.h"
#include "platform/draw/VectorLevel.h"
#include "platform/Presentation.h"

namespace {

constexpr int64_t kSub = 16;                // the grid: 1/16 pixel
constexpr int kLargestSide = 160;           // pixels; larger quads are drawn straight
constexpr uint32_t kUntouched = kLeftOut;   // a scratch pixel the shape left alone

bool& StampsWanted() {
  static bool wanted = true;
  return wanted;
}

int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  if ((n % d) != 0 && n < 0) --q;
  return q;
}

bool SameCorners(const SnappedCorner a[4], const SnappedCorner b[4]) {
  for (int k = 0; k < 4; ++k) {
    if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].u != b[k].u || a[k].v != b[k].v) return false;
  }
  return true;
}

bool SameShape(const QuadStamp::Shape& stamp, const PictureData& picture,
               const SnappedCorner shape[4]) {
  return stamp.valid && stamp.key == picture.key && stamp.picture.lock().get() == &picture &&
         SameCorners(stamp.corners, shape);
}

// The kept shape that is this one, or null.
QuadStamp::Shape* Find(QuadStamp& stamp, const PictureData& picture, const SnappedCorner shape[4]) {
  for (QuadStamp::Shape& kept : stamp.shapes) {
    if (SameShape(kept, picture, shape)) return &kept;
  }
  return nullptr;
}

// The kept shape to replace: one never used, else the one unused longest.
QuadStamp::Shape& Oldest(QuadStamp& stamp) {
  QuadStamp::Shape* oldest = &stamp.shapes[0];
  for (QuadStamp::Shape& kept : stamp.shapes) {
    if (!kept.valid) return kept;
    if (kept.used < oldest->used) oldest = &kept;
  }
  return *oldest;
}

// Rasterizes the shape opaque into the scratch target, whose pixels start untouched, and keeps
// the pixels it drew: a run a row from the first to the last, the pixels between that it left
// alone (keyed texels, a star's gaps) kept as kLeftOut. One run a row lays faster than a run for
// every piece between gaps. The shape lies at least a pixel inside the scratch's top-left corner.
void Build(QuadStamp::Shape& stamp, std::vector<uint32_t>& scratch,
           const std::shared_ptr<PictureData>& picture, const SnappedCorner shape[4], int columns,
           int rows) {
  RasterSnappedQuad(shape, *picture, 255, false, scratch.data());
  stamp.runs.clear();
  stamp.texels.clear();
  for (int y = 0; y < rows; ++y) {
    uint32_t* row = scratch.data() + size_t(y) * kScreenWidth;
    const auto touched = [](uint32_t p) { return p != kUntouched; };
    uint32_t* first = std::find_if(row, row + columns, touched);
    if (first != row + columns) {
      uint32_t* last = std::find_if(std::make_reverse_iterator(row + columns),
                                    std::make_reverse_iterator(first), touched).base();
      const int start = static_cast<int>(first - row), count = static_cast<int>(last - first);
      stamp.runs.push_back({y, start, count, static_cast<int>(stamp.texels.size())});
      stamp.texels.insert(stamp.texels.end(), first, last);
    }
    std::fill(row, row + columns, kUntouched);  // untouched again for the next shape
  }
  stamp.picture = picture;
  stamp.key = picture->key;
  std::copy(shape, shape + 4, stamp.corners);
  stamp.valid = true;
}

// The stamp's texels at (left, top), blended as the rasterizer blends, cut at the right and bottom.
void Lay(const QuadStamp::Shape& stamp, int left, int top, int alpha, uint32_t* target) {
  const uint32_t a = static_cast<uint32_t>(std::min(alpha, 255));
  const VectorLevel vectors = DrawingVectorLevel();
  for (const QuadStamp::Run& run : stamp.runs) {
    const int y = top + run.row;
    if (y >= kScreenHeight) break;
    const int x = left + run.column;
    const int count = std::min(run.count, kScreenWidth - x);
    if (count <= 0) continue;
    uint32_t* dst = target + size_t(y) * kScreenWidth + x;
    const uint32_t* src = stamp.texels.data() + run.at;
    if (vectors >= VectorLevel::k256) {
      LayRunWide(src, dst, count, a);
    } else if (vectors == VectorLevel::k128) {
      LayRun128(src, dst, count, a);
    } else {
      for (int i = 0; i < count; ++i) {
        if (src[i] != kLeftOut) dst[i] = a == 255 ? src[i] : BlendPixel(src[i], dst[i], a);
      }
    }
  }
}

}  // namespace

QuadStamp::QuadStamp() : scratch(size_t{kScreenWidth} * kScreenHeight, kUntouched) {
  // A stamp spans at most kLargestSide + 3 pixels each way, a run a row.
  constexpr size_t kSide = kLargestSide + 3;
  for (Shape& shape : shapes) {
    shape.texels.reserve(kSide * kSide);
    shape.runs.reserve(kSide);
  }
}

void UseQuadStamps(bool on) { StampsWanted() = on; }

void DrawQuadStamped(const RasterCorner corners[4], const std::shared_ptr<PictureData>& picture, int alpha,
                     bool bilinear, uint32_t* target, QuadStamp& stamp) {
  if (alpha <= 0 || picture->width <= 0 || picture->height <= 0) return;
  SnappedCorner v[4];
  if (!SnapQuad(corners, *picture, v)) return;
  int64_t minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
  for (const SnappedCorner& c : v) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  // The rasterizer starts its texture positions at the first row and column it draws; a quad cut
  // at the left or the top starts them elsewhere, so only a quad whose every pixel centre lies at or
  // after the target's first column and row is stamped.
  const bool whole = minX >= kSub / 2 && minY >= kSub / 2;
  // A stamp keeps one texel a pixel: a quad folded over its diagonal (top-left and bottom-right
  // corners on one side of it) may draw a pixel twice, blending it twice, and is drawn straight.
  const bool flat = QuadLiesFlat(v);
  const bool small = maxX - minX <= kLargestSide * kSub && maxY - minY <= kLargestSide * kSub;
  if (bilinear || !StampsWanted() || !whole || !small || !flat) {
    RasterSnappedQuad(v, *picture, alpha, bilinear, target);
    return;
  }
  // The shape moved by whole pixels to a pixel inside the scratch's corner: its edges, texture
  // positions and rows are the same numbers relative to the pixels it covers.
  const int64_t left = FloorDiv(minX, kSub) - 1, top = FloorDiv(minY, kSub) - 1;
  SnappedCorner shape[4];
  for (int k = 0; k < 4; ++k) shape[k] = {v[k].x - left * kSub, v[k].y - top * kSub, v[k].u, v[k].v};
  QuadStamp::Shape* kept = Find(stamp, *picture, shape);
  if (kept == nullptr) {
    // A shape met for the first time is drawn straight and only noted: quads that each have a
    // shape of their own (the petals) never pay for a stamp. Met again at once, it is stamped.
    if (!stamp.seen || !SameCorners(stamp.seenShape, shape) || stamp.seenPicture.lock().get() != picture.get() ||
        stamp.seenKey != picture->key) {
      std::copy(shape, shape + 4, stamp.seenShape);
      stamp.seenPicture = picture;
      stamp.seenKey = picture->key;
      stamp.seen = true;
      RasterSnappedQuad(v, *picture, alpha, false, target);
      return;
    }
    kept = &Oldest(stamp);
    Build(*kept, stamp.scratch, picture, shape, static_cast<int>((maxX - minX) / kSub) + 3,
          static_cast<int>((maxY - minY) / kSub) + 3);
  }
  kept->used = ++stamp.clock;
  Lay(*kept, static_cast<int>(left), static_cast<int>(top), alpha, target);
}
