// Photo fitting: quarter turns in tiles, a separable Lanczos-3 resampler over float rows, crops,
// and the blurred fill that a whole photo lies on.
#include "tools/content/kit/PhotoFitting.h"

#include <algorithm>
#include <cmath>


namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLobes = 3;

double Lanczos(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1.0;
  if (x >= kLobes) return 0.0;
  const double px = kPi * x;
  return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// Weights of each output sample along one axis: source index of the first tap and the taps.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // count[i] weights for sample i, one after the other
  int most = 0;                // taps per sample at most
};

Taps MakeTaps(int source, int target) {
  Taps t;
  const double scale = static_cast<double>(source) / target;
  const double stretch = std::max(1.0, scale);  // the filter widens when shrinking
  const double support = kLobes * stretch;
  t.first.resize(static_cast<size_t>(target));
  t.count.resize(static_cast<size_t>(target));
  for (int i = 0; i < target; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - support)) + 1);
    const int hi = std::min(source - 1, static_cast<int>(std::ceil(centre + support)) - 1);
    double sum = 0;
    const size_t start = t.weights.size();
    for (int s = lo; s <= hi; ++s) {
      const double w = Lanczos((s - centre) / stretch);
      t.weights.push_back(static_cast<float>(w));
      sum += w;
    }
    if (hi < lo || sum == 0) {  // cannot happen for sizes >= 1, kept for safety of the loop below
      t.weights.resize(start);
      t.weights.push_back(1.0f);
      t.first[static_cast<size_t>(i)] = std::clamp(static_cast<int>(centre + 0.5), 0, source - 1);
      t.count[static_cast<size_t>(i)] = 1;
      t.most = std::max(t.most, 1);
      continue;
    }
    for (size_t k = start; k < t.weights.size(); ++k) t.weights[k] = static_cast<float>(t.weights[k] / sum);
    t.first[static_cast<size_t>(i)] = lo;
    t.count[static_cast<size_t>(i)] = hi - lo + 1;
    t.most = std::max(t.most, hi - lo + 1);
  }
  return t;
}

// Box average by whole factors, so the Lanczos pass never needs more than a few dozen taps.
Artwork BoxShrink(const Artwork& art, int fx, int fy) {
  if (fx <= 1 && fy <= 1) return art;
  const int w = art.width / fx, h = art.height / fy;
  Artwork out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  std::vector<uint32_t> sums(static_cast<size_t>(w) * 3);
  const uint32_t n = static_cast<uint32_t>(fx * fy);
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int sy = y * fy; sy < (y + 1) * fy; ++sy) {
      const uint32_t* row = &art.pixels[static_cast<size_t>(sy) * art.width];
      for (int x = 0; x < w; ++x) {
        uint32_t r = 0, g = 0, b = 0;
        for (int sx = x * fx; sx < (x + 1) * fx; ++sx) {
          const uint32_t p = row[sx];
          r += p >> 16 & 0xFF;
          g += p >> 8 & 0xFF;
          b += p & 0xFF;
        }
        sums[static_cast<size_t>(x) * 3] += r;
        sums[static_cast<size_t>(x) * 3 + 1] += g;
        sums[static_cast<size_t>(x) * 3 + 2] += b;
      }
    }
    for (int x = 0; x < w; ++x) {
      const uint32_t r = (sums[static_cast<size_t>(x) * 3] + n / 2) / n;
      const uint32_t g = (sums[static_cast<size_t>(x) * 3 + 1] + n / 2) / n;
      const uint32_t b = (sums[static_cast<size_t>(x) * 3 + 2] + n / 2) / n;
      out.pixels[static_cast<size_t>(y) * w + x] = r << 16 | g << 8 | b;
    }
  }
  return out;
}

uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Artwork Upright(const Artwork& art, int orientation) {
  if (orientation <= 1 || orientation > 8) return art;
  const bool swap = orientation >= 5;  // 5..8 turn by a quarter
  Artwork out;
  out.width = swap ? art.height : art.width;
  out.height = swap ? art.width : art.height;
  out.pixels.resize(art.pixels.size());
  const int W = art.width, H = art.height;
  // Where output pixel (x, y) comes from: source = origin + x * dx + y * dy, in source pixels.
  int64_t origin = 0, dx = 1, dy = W;
  switch (orientation) {
    case 2: origin = W - 1; dx = -1; dy = W; break;                          // mirrored left to right
    case 3: origin = int64_t(H - 1) * W + W - 1; dx = -1; dy = -W; break;    // upside down
    case 4: origin = int64_t(H - 1) * W; dx = 1; dy = -W; break;             // mirrored top to bottom
    case 5: origin = 0; dx = W; dy = 1; break;                               // transposed
    case 6: origin = int64_t(H - 1) * W; dx = -W; dy = 1; break;             // a quarter clockwise to view
    case 7: origin = int64_t(H - 1) * W + W - 1; dx = -W; dy = -1; break;    // transversed
    case 8: origin = W - 1; dx = W; dy = -1; break;                          // a quarter anticlockwise to view
    default: break;
  }
  // In tiles, so a quarter turn reads the source a few cache lines at a time.
  constexpr int kTile = 64;
  const uint32_t* src = art.pixels.data();
  for (int ty = 0; ty < out.height; ty += kTile) {
    for (int tx = 0; tx < out.width; tx += kTile) {
      const int yEnd = std::min(ty + kTile, out.height), xEnd = std::min(tx + kTile, out.width);
      for (int y = ty; y < yEnd; ++y) {
        uint32_t* dst = &out.pixels[static_cast<size_t>(y) * out.width];
        int64_t at = origin + int64_t(tx) * dx + int64_t(y) * dy;
        for (int x = tx; x < xEnd; ++x, at += dx) dst[x] = src[at];
      }
    }
  }
  return out;
}

Artwork Resample(const Artwork& art, int width, int height) {
  if (art.width <= 0 || art.height <= 0 || width <= 0 || height <= 0) return {};
  const Artwork box = BoxShrink(art, std::max(1, art.width / (2 * width)),
                                std::max(1, art.height / (2 * height)));
  const Taps across = MakeTaps(box.width, width);
  const Taps down = MakeTaps(box.height, height);
  // Across first: every source row becomes `width` samples of three float channels.
  std::vector<float> rows(static_cast<size_t>(box.height) * width * 3);
  for (int y = 0; y < box.height; ++y) {
    const uint32_t* src = &box.pixels[static_cast<size_t>(y) * box.width];
    float* dst = &rows[static_cast<size_t>(y) * width * 3];
    size_t w = 0;
    for (int x = 0; x < width; ++x) {
      float r = 0, g = 0, b = 0;
      const int first = across.first[static_cast<size_t>(x)];
      for (int k = 0; k < across.count[static_cast<size_t>(x)]; ++k, ++w) {
        const uint32_t p = src[first + k];
        const float weight = across.weights[w];
        r += weight * static_cast<float>(p >> 16 & 0xFF);
        g += weight * static_cast<float>(p >> 8 & 0xFF);
        b += weight * static_cast<float>(p & 0xFF);
      }
      dst[x * 3] = r;
      dst[x * 3 + 1] = g;
      dst[x * 3 + 2] = b;
    }
  }
  Artwork out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height);
  std::vector<float> line(static_cast<size_t>(width) * 3);
  size_t w = 0;
  for (int y = 0; y < height; ++y) {
    std::fill(line.begin(), line.end(), 0.0f);
    const int first = down.first[static_cast<size_t>(y)];
    for (int k = 0; k < down.count[static_cast<size_t>(y)]; ++k, ++w) {
      const float weight = down.weights[w];
      const float* src = &rows[static_cast<size_t>(first + k) * width * 3];
      for (int i = 0; i < width * 3; ++i) line[static_cast<size_t>(i)] += weight * src[i];
    }
    for (int x = 0; x < width; ++x) {
      out.pixels[static_cast<size_t>(y) * width + x] =
          Channel(line[static_cast<size_t>(x) * 3]) << 16 | Channel(line[static_cast<size_t>(x) * 3 + 1]) << 8 |
          Channel(line[static_cast<size_t>(x) * 3 + 2]);
    }
  }
  return out;
}

Artwork CropToAspect(const Artwork& photo, int aspectWidth, int aspectHeight, float fromTop) {
  int w = photo.width, h = photo.height;
  // Compare photo.width / photo.height with aspectWidth / aspectHeight in integers.
  if (static_cast<int64_t>(w) * aspectHeight > static_cast<int64_t>(h) * aspectWidth)
    w = std::max(1, static_cast<int>((static_cast<int64_t>(h) * aspectWidth + aspectHeight / 2) / aspectHeight));
  else
    h = std::max(1, static_cast<int>((static_cast<int64_t>(w) * aspectHeight + aspectWidth / 2) / aspectWidth));
  if (w == photo.width && h == photo.height) return photo;
  const int left = (photo.width - w) / 2;
  const int top = std::clamp(static_cast<int>(static_cast<float>(photo.height - h) * fromTop), 0, photo.height - h);
  Artwork out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    std::copy_n(&photo.pixels[static_cast<size_t>(top + y) * photo.width + left], w,
                &out.pixels[static_cast<size_t>(y) * w]);
  return out;
}

namespace {

// Three box blurs in a row, each way: close to a Gaussian of about radius * 1.7 pixels.
void SoftBlur(Artwork& art, int radius) {
  std::vector<uint32_t> copy;
  for (int pass = 0; pass < 6; ++pass) {
    const bool across = pass % 2 == 0;
    copy = art.pixels;
    const int lines = across ? art.height : art.width;
    const int length = across ? art.width : art.height;
    for (int l = 0; l < lines; ++l) {
      for (int i = 0; i < length; ++i) {
        uint32_t r = 0, g = 0, b = 0, n = 0;
        for (int d = -radius; d <= radius; ++d) {
          const int j = std::clamp(i + d, 0, length - 1);
          const uint32_t p = across ? copy[static_cast<size_t>(l) * art.width + j]
                                    : copy[static_cast<size_t>(j) * art.width + l];
          r += p >> 16 & 0xFF;
          g += p >> 8 & 0xFF;
          b += p & 0xFF;
          ++n;
        }
        const uint32_t out = (r / n) << 16 | (g / n) << 8 | (b / n);
        if (across)
          art.pixels[static_cast<size_t>(l) * art.width + i] = out;
        else
          art.pixels[static_cast<size_t>(i) * art.width + l] = out;
      }
    }
  }
}

// A portrait loses more of its bottom than of its top when cropped: heads are near the top.
constexpr float kPortraitFromTop = 0.2f;

float FromTop(const Artwork& photo) { return photo.height > photo.width ? kPortraitFromTop : 0.5f; }

Artwork Cover(const Artwork& picture, int width, int height) {
  const bool sameAspect =
      static_cast<int64_t>(picture.width) * height == static_cast<int64_t>(picture.height) * width;
  // A photo of the screen's proportions (most camera photos) is resampled without a cropped copy.
  if (sameAspect) return Resample(picture, width, height);
  return Resample(CropToAspect(picture, width, height, FromTop(picture)), width, height);
}

// picture + (1 - opacity) * under, per channel: the picture is over black already.
void Composite(const Artwork& picture, const Artwork& opacity, Artwork& under, int left, int top) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const size_t at = static_cast<size_t>(y) * picture.width + x;
      uint32_t& dst = under.pixels[static_cast<size_t>(top + y) * under.width + left + x];
      if (opacity.width == 0) {
        dst = picture.pixels[at];
        continue;
      }
      const uint32_t clear = 255 - (opacity.pixels[at] & 0xFF), p = picture.pixels[at];
      uint32_t out = 0;
      for (int shift : {16, 8, 0}) {
        const uint32_t v = (p >> shift & 0xFF) + ((dst >> shift & 0xFF) * clear + 127) / 255;
        out |= std::min(v, 255u) << shift;
      }
      dst = out;
    }
  }
}

}  // namespace

PhotoFit AutomaticFit(int width, int height) {
  if (width <= 0 || height <= 0 || height > width) return PhotoFit::contain;
  // The share covering crops: 1 - (narrower aspect / wider aspect), against the screen's 4:3.
  const double aspect = static_cast<double>(width) / height, screen = 4.0 / 3.0;
  const double kept = std::min(aspect, screen) / std::max(aspect, screen);
  return kept < 0.74 ? PhotoFit::contain : PhotoFit::cover;
}

Artwork CoverOver(const Photo& photo, const Artwork& under) {
  Artwork out = under;
  const Artwork picture = Cover(photo.picture, under.width, under.height);
  const Artwork opacity = photo.opacity.width > 0 ? Cover(photo.opacity, under.width, under.height) : Artwork{};
  Composite(picture, opacity, out, 0, 0);
  return out;
}

namespace {

Artwork Fit(const Artwork& picture, const Artwork& opacityIn, int width, int height, PhotoFit fit) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  if (fit == PhotoFit::automatic) fit = AutomaticFit(picture.width, picture.height);
  // Covering, see-through parts show black: the picture is over black already.
  if (fit == PhotoFit::cover) return Cover(picture, width, height);
  // The fill: the covering crop, small, blurred, dimmed and brought back up to size.
  Artwork fill = Cover(picture, std::max(1, width / 8), std::max(1, height / 8));
  SoftBlur(fill, 2);
  for (uint32_t& p : fill.pixels) {
    const Colour c = UnpackColour(p);
    p = PackColour(ScaleColour(c, 0.55f));
  }
  Artwork out = Resample(fill, width, height);
  // The whole photo, as large as it fits, centred, over the fill.
  const double scale = std::min(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
  const int w = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, width);
  const int h = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, height);
  const Artwork inner = Resample(picture, w, h);
  const Artwork opacity = opacityIn.width > 0 ? Resample(opacityIn, w, h) : Artwork{};
  Composite(inner, opacity, out, (width - w) / 2, (height - h) / 2);
  return out;
}

}  // namespace

Artwork FitPhoto(const Artwork& photo, int width, int height, PhotoFit fit) {
  return Fit(photo, Artwork{}, width, height, fit);
}

Artwork FitPhoto(const Photo& photo, int width, int height, PhotoFit fit) {
  return Fit(photo.picture, photo.opacity, width, height, fit);
}
