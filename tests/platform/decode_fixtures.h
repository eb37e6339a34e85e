// Small pictures written by the decoder tests themselves: BMP by hand, PNG with libpng, JPEG with libjpeg.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace decode_fixtures {

using Bytes = std::vector<uint8_t>;

// The eight corners of the colour cube; a test picture uses the first `colours` of them.
constexpr uint32_t kCorners[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                  0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// The known picture: 5 x 3 (odd width, so every depth needs row padding), colour index per pixel.
constexpr int kWidth = 5;
constexpr int kHeight = 3;
inline int ColourIndex(int x, int y, int colours) { return (x + 2 * y) % colours; }
inline std::vector<uint32_t> KnownPixels(int colours) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(kCorners[ColourIndex(x, y, colours)]);
  return pixels;
}

inline void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// How to write a BMP of the known picture.
struct BmpRecipe {
  int headerBytes = 40;        // 12, 40, 52, 56, 64, 108 or 124
  int bitsPerPixel = 24;
  uint32_t compression = 0;    // 0 plain, 3 bit fields, others for refusal tests
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue; used with compression 3
  bool topDown = false;
  int colours = 8;             // colours of the known picture (2 for 1 bit per pixel)
  uint32_t paletteUsed = 0;    // the header's colours-used field; 0: all 2^bpp entries
};

// Packs one colour into a 16- or 32-bit pixel under the recipe's masks (or 5-5-5 / XRGB).
inline uint32_t PackMasked(uint32_t colour, const BmpRecipe& r) {
  uint32_t masks[3] = {r.masks[0], r.masks[1], r.masks[2]};
  if (r.compression != 3) {
    if (r.bitsPerPixel == 16) {
      masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else {
      masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    }
  }
  uint32_t pixel = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t level = (colour >> (16 - 8 * c)) & 0xFF;  // only 0 or 255 in the known picture
    if (level) pixel |= masks[c];
  }
  return pixel;
}

inline Bytes MakeBmp(const BmpRecipe& r) {
  const bool core = r.headerBytes == 12;
  const int bpp = r.bitsPerPixel;
  const size_t paletteEntries = bpp <= 8 ? (r.paletteUsed ? r.paletteUsed : (1u << bpp)) : 0;
  const size_t paletteBytes = paletteEntries * (core ? 3 : 4);
  const size_t maskBytes = (r.compression == 3 && r.headerBytes == 40) ? 12 : 0;
  const size_t rowBytes = (kWidth * bpp + 31) / 32 * 4;
  const size_t offset = 14 + r.headerBytes + maskBytes + paletteBytes;
  Bytes b(offset + rowBytes * kHeight, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(offset));
  Put32(b, 14, r.headerBytes);
  if (core) {
    Put16(b, 18, kWidth);
    Put16(b, 20, kHeight);
    Put16(b, 22, 1);
    Put16(b, 24, bpp);
  } else {
    Put32(b, 18, kWidth);
    Put32(b, 22, r.topDown ? static_cast<uint32_t>(-kHeight) : kHeight);
    Put16(b, 26, 1);
    Put16(b, 28, bpp);
    Put32(b, 30, r.compression);
    Put32(b, 34, static_cast<uint32_t>(rowBytes * kHeight));
    Put32(b, 46, r.paletteUsed);
    if (r.compression == 3)
      for (int c = 0; c < 3; ++c) Put32(b, 14 + 40 + 4 * c, r.masks[c]);
  }
  for (size_t i = 0; i < paletteEntries && i < 8; ++i) {
    const size_t at = 14 + r.headerBytes + i * (core ? 3 : 4);
    b[at] = kCorners[i] & 0xFF;
    b[at + 1] = (kCorners[i] >> 8) & 0xFF;
    b[at + 2] = (kCorners[i] >> 16) & 0xFF;
  }
  for (int y = 0; y < kHeight; ++y) {
    const int storedRow = r.topDown ? y : kHeight - 1 - y;
    const size_t row = offset + storedRow * rowBytes;
    for (int x = 0; x < kWidth; ++x) {
      const int index = ColourIndex(x, y, r.colours);
      const uint32_t colour = kCorners[index];
      if (bpp <= 8) {
        const int perByte = 8 / bpp;
        b[row + x / perByte] |= index << (8 - bpp * (x % perByte + 1));
      } else if (bpp == 16) {
        Put16(b, row + x * 2, PackMasked(colour, r));
      } else if (bpp == 24) {
        b[row + x * 3] = colour & 0xFF;
        b[row + x * 3 + 1] = (colour >> 8) & 0xFF;
        b[row + x * 3 + 2] = (colour >> 16) & 0xFF;
      } else {
        Put32(b, row + x * 4, PackMasked(colour, r));
      }
    }
  }
  return b;
}

// ---- PNG ----
inline void AppendPngBytes(png_structp png, png_bytep data, size_t count) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
inline void FlushPng(png_structp) {}

// Writes a PNG from rows already packed in the file's own layout (samples big-endian, as stored).
struct PngRecipe {
  int width = kWidth;
  int height = kHeight;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;  // for palette pictures
  std::vector<uint8_t> paletteAlpha;  // tRNS entries for palette pictures
  bool gamma = false;              // writes a gAMA chunk of 1/1 (a decoder that applied it would change levels)
  std::vector<Bytes> rows;         // packed rows
};

inline Bytes MakePng(const PngRecipe& r) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPngBytes, FlushPng);
  png_set_IHDR(png, info, r.width, r.height, r.bitDepth, r.colourType,
               r.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!r.palette.empty())
    png_set_PLTE(png, info, r.palette.data(), static_cast<int>(r.palette.size()));
  if (!r.paletteAlpha.empty())
    png_set_tRNS(png, info, r.paletteAlpha.data(), static_cast<int>(r.paletteAlpha.size()), nullptr);
  if (r.gamma) png_set_gAMA_fixed(png, info, 100000 * 3);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (auto& row : r.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Packs samples (each already at the file's bit depth) into one PNG row.
inline Bytes PackPngRow(const std::vector<uint32_t>& samples, int bitDepth) {
  Bytes row;
  if (bitDepth >= 8) {
    for (uint32_t s : samples) {
      if (bitDepth == 16) row.push_back(static_cast<uint8_t>(s >> 8));
      row.push_back(static_cast<uint8_t>(s & 0xFF));
    }
    return row;
  }
  const int perByte = 8 / bitDepth;
  row.assign((samples.size() + perByte - 1) / perByte, 0);
  for (size_t i = 0; i < samples.size(); ++i)
    row[i / perByte] |= samples[i] << (8 - bitDepth * (i % perByte + 1));
  return row;
}

// ---- JPEG ----
struct JpegRecipe {
  int width = 16;
  int height = 8;
  J_COLOR_SPACE space = JCS_RGB;  // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
  bool progressive = false;
  std::vector<uint8_t> samples;   // width * height * components, rows from the top
};

inline Bytes MakeJpeg(const JpegRecipe& r) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = r.width;
  info.image_height = r.height;
  info.input_components = r.space == JCS_GRAYSCALE ? 1 : (r.space == JCS_CMYK ? 4 : 3);
  info.in_color_space = r.space;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;  // no chroma subsampling: flat blocks come back near exact
    info.comp_info[c].v_samp_factor = 1;
  }
  if (r.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const int stride = r.width * info.input_components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(r.samples.data() + info.next_scanline * stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// 16 x 8: a left 8 x 8 block of one colour and a right one of another, components as given.
inline JpegRecipe TwoBlockJpeg(J_COLOR_SPACE space, std::vector<uint8_t> left, std::vector<uint8_t> right) {
  JpegRecipe r;
  r.space = space;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      const auto& c = x < 8 ? left : right;
      r.samples.insert(r.samples.end(), c.begin(), c.end());
    }
  return r;
}

}  // namespace decode_fixtures
