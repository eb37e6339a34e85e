// Writes photos for the studio's and the web kit's tests, made by our own writers: COUNT photos of
// WIDTH x HEIGHT into FOLDER as photo1 ... photoN, each of its own hue (so a frame tells which one
// shows) with a bright disc above the middle (so a frame tells which way up it is). Every sixth
// photo from the second is stored turned with EXIF orientation 6, from the fifth with 8 (both then
// upright once turned); every sixth from the sixth is a PNG with a see-through border.
//   test-photos FOLDER COUNT [WIDTH HEIGHT]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PhotoFixtures.h"

namespace {

// The photo upright: its hue from the index, lighter towards the top, a disc at 1/3 height.
Artwork Upright(int index, int w, int h) {
  Artwork art{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  const double hue = std::fmod(index * 0.381966, 1.0) * 6.0;
  auto channel = [&](double offset) {
    const double d = std::fabs(std::fmod(hue + offset, 6.0) - 3.0);
    return std::clamp(d - 1.0, 0.0, 1.0);
  };
  const double r = channel(0), g = channel(2), b = channel(4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x - w / 2.0, dy = y - h / 3.0, rad = std::min(w, h) / 6.0;
      const double light = dx * dx + dy * dy < rad * rad ? 1.0 : 0.45 + 0.4 * (1.0 - static_cast<double>(y) / h);
      auto c = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v * light, 0.0, 1.0) * 255)); };
      art.pixels[static_cast<size_t>(y) * w + x] = c(0.15 + 0.85 * r) << 16 | c(0.15 + 0.85 * g) << 8 | c(0.15 + 0.85 * b);
    }
  return art;
}

// Turned so that orientation 6 (turn clockwise to view) or 8 (anticlockwise) shows it upright.
Artwork Stored(const Artwork& up, int orientation) {
  Artwork out{up.height, up.width, std::vector<uint32_t>(up.pixels.size())};
  for (int y = 0; y < up.height; ++y)
    for (int x = 0; x < up.width; ++x) {
      // 6: stored turned anticlockwise (the viewer turns it clockwise); 8: the other way.
      const int sx = orientation == 6 ? y : up.height - 1 - y;
      const int sy = orientation == 6 ? up.width - 1 - x : x;
      out.pixels[static_cast<size_t>(sy) * out.width + sx] = up.pixels[static_cast<size_t>(y) * up.width + x];
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: test-photos FOLDER COUNT [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int count = std::atoi(argv[2]);
  const int w = argc == 5 ? std::atoi(argv[3]) : 800, h = argc == 5 ? std::atoi(argv[4]) : 600;
  for (int i = 0; i < count; ++i) {
    const Artwork up = Upright(i, w, h);
    std::vector<uint8_t> bytes;
    std::string name = folder + "/photo" + std::to_string(i + 1);
    if (i % 6 == 1 || i % 6 == 4) {
      const int orientation = i % 6 == 1 ? 6 : 8;
      bytes = JpegWithOrientation(Stored(up, orientation), orientation, i % 2 == 0);
      name += ".jpg";
    } else if (i % 6 == 5) {
      const int border = std::min(w, h) / 12;
      bytes = PngWithAlpha(up, [&](int x, int y) {
        return x < border || y < border || x >= w - border || y >= h - border ? 0 : 255;
      });
      name += ".png";
    } else {
      bytes = EncodeJpeg(up);
      name += ".jpg";
    }
    if (bytes.empty() || !SaveBytes(name, bytes)) {
      std::fprintf(stderr, "test-photos: could not write %s\n", name.c_str());
      return 1;
    }
  }
  return 0;
}
