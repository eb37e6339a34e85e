// Photo fitting: orientation through libexif, decoding through the show's own decoders, and a
// separable Lanczos-3 resampler over linear float rows.
#include "tools/content/kit/PhotoFitting.h"

#include <algorithm>
#include <cmath>

#include <libexif/exif-data.h>

#include "platform/files/DataFile.h"
#include "platform/decode/PictureDecode.h"
#include "platform/Presentation.h"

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

int PhotoOrientation(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4) return 1;
  ExifData* data = exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size()));
  if (data == nullptr) return 1;
  int orientation = 1;
  ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION);
  if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
      entry->data != nullptr && entry->size >= 2) {
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
    if (value >= 1 && value <= 8) orientation = value;
  }
  exif_data_unref(data);
  return orientation;
}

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

bool ReadPhoto(const std::string& path, Artwork& out, std::string& error) {
  std::vector<uint8_t> bytes;
  switch (ReadDataFile(path.c_str(), kMaxPictureFileBytes, bytes)) {
    case DataFileRead::kRead:
      break;
    case DataFileRead::kTooLarge:
      error = "too large to be read";
      return false;
    case DataFileRead::kCannotOpen:
      error = "cannot be opened (missing, not a regular file, or no permission)";
      return false;
  }
  // The show's own decoders, called directly: photos may be read on several threads at once.
  DecodedPicture decoded;
  const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
  if (!(jpeg ? DecodeJpeg(bytes.data(), bytes.size(), decoded) : DecodePng(bytes.data(), bytes.size(), decoded))) {
    error = "is no JPEG or PNG picture that can be read (damaged, truncated or too large)";
    return false;
  }
  Artwork art;
  art.width = decoded.width;
  art.height = decoded.height;
  art.pixels = std::move(decoded.pixels);
  for (uint32_t& p : art.pixels) p &= 0xFFFFFF;
  const int orientation = PhotoOrientation(bytes);
  out = orientation <= 1 || orientation > 8 ? std::move(art) : Upright(art, orientation);
  return true;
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

Artwork CropToAspect(const Artwork& photo, int aspectWidth, int aspectHeight) {
  int w = photo.width, h = photo.height;
  // Compare photo.width / photo.height with aspectWidth / aspectHeight in integers.
  if (static_cast<int64_t>(w) * aspectHeight > static_cast<int64_t>(h) * aspectWidth)
    w = std::max(1, static_cast<int>((static_cast<int64_t>(h) * aspectWidth + aspectHeight / 2) / aspectHeight));
  else
    h = std::max(1, static_cast<int>((static_cast<int64_t>(w) * aspectHeight + aspectWidth / 2) / aspectWidth));
  if (w == photo.width && h == photo.height) return photo;
  const int left = (photo.width - w) / 2, top = (photo.height - h) / 2;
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

}  // namespace

Artwork FitPhoto(const Artwork& photo, int width, int height, PhotoFit fit) {
  if (photo.width <= 0 || photo.height <= 0) return {};
  // A photo of the screen's proportions (most camera photos) is resampled without a cropped copy.
  const bool sameAspect = static_cast<int64_t>(photo.width) * height == static_cast<int64_t>(photo.height) * width;
  if (fit == PhotoFit::cover)
    return sameAspect ? Resample(photo, width, height) : Resample(CropToAspect(photo, width, height), width, height);
  // The fill: the covering crop, small, blurred, dimmed and brought back up to size.
  Artwork fill = sameAspect ? Resample(photo, std::max(1, width / 8), std::max(1, height / 8))
                            : Resample(CropToAspect(photo, width, height), std::max(1, width / 8),
                                       std::max(1, height / 8));
  SoftBlur(fill, 2);
  for (uint32_t& p : fill.pixels) {
    const Colour c = UnpackColour(p);
    p = PackColour(ScaleColour(c, 0.55f));
  }
  Artwork out = Resample(fill, width, height);
  // The whole photo, as large as it fits, centred.
  const double scale = std::min(static_cast<double>(width) / photo.width, static_cast<double>(height) / photo.height);
  const int w = std::clamp(static_cast<int>(std::lround(photo.width * scale)), 1, width);
  const int h = std::clamp(static_cast<int>(std::lround(photo.height * scale)), 1, height);
  const Artwork inner = Resample(photo, w, h);
  const int left = (width - w) / 2, top = (height - h) / 2;
  for (int y = 0; y < h; ++y)
    std::copy_n(&inner.pixels[static_cast<size_t>(y) * w], w, &out.pixels[static_cast<size_t>(top + y) * width + left]);
  return out;
}
