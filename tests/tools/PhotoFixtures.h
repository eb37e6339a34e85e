// Photos as cameras, phones and image editors save them, made for the kit's tests: a JPEG with an
// EXIF orientation, a PNG with transparency, and HEIC and WebP files made by Debian's own tools.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "tools/content/writers/PictureWriter.h"

// A JPEG with an EXIF block holding only the orientation, little- or big-endian.
inline std::vector<uint8_t> JpegWithOrientation(const Artwork& art, int orientation, bool bigEndian) {
  std::vector<uint8_t> jpeg = EncodeJpeg(art);
  auto u16 = [&](std::vector<uint8_t>& v, int x) {
    if (bigEndian) {
      v.push_back(static_cast<uint8_t>(x >> 8));
      v.push_back(static_cast<uint8_t>(x));
    } else {
      v.push_back(static_cast<uint8_t>(x));
      v.push_back(static_cast<uint8_t>(x >> 8));
    }
  };
  std::vector<uint8_t> tiff = bigEndian ? std::vector<uint8_t>{'M', 'M', 0, 42, 0, 0, 0, 8}
                                        : std::vector<uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0};
  u16(tiff, 1);       // one entry
  u16(tiff, 0x0112);  // orientation
  u16(tiff, 3);       // SHORT
  if (bigEndian) tiff.insert(tiff.end(), {0, 0, 0, 1}); else tiff.insert(tiff.end(), {1, 0, 0, 0});
  u16(tiff, orientation);
  u16(tiff, 0);
  tiff.insert(tiff.end(), {0, 0, 0, 0});  // no next IFD
  std::vector<uint8_t> app1 = {0xFF, 0xE1};
  const size_t length = 2 + 6 + tiff.size();
  app1.push_back(static_cast<uint8_t>(length >> 8));
  app1.push_back(static_cast<uint8_t>(length));
  app1.insert(app1.end(), {'E', 'x', 'i', 'f', 0, 0});
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

// An RGBA PNG: alpha(x, y) 0..255 over the picture's colours.
template <typename Alpha>
std::vector<uint8_t> PngWithAlpha(const Artwork& art, Alpha alpha) {
  std::vector<uint8_t> rgba(static_cast<size_t>(art.width) * art.height * 4);
  for (int y = 0; y < art.height; ++y)
    for (int x = 0; x < art.width; ++x) {
      const uint32_t p = art.pixels[static_cast<size_t>(y) * art.width + x];
      uint8_t* o = &rgba[(static_cast<size_t>(y) * art.width + x) * 4];
      o[0] = static_cast<uint8_t>(p >> 16);
      o[1] = static_cast<uint8_t>(p >> 8);
      o[2] = static_cast<uint8_t>(p);
      o[3] = static_cast<uint8_t>(alpha(x, y));
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(art.width);
  image.height = static_cast<png_uint_32>(art.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

// Runs a Debian tool quietly; false when it is missing or fails.
inline bool RunTool(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}
inline bool HaveTool(const char* name) { return RunTool(std::string("command -v ") + name); }
