// PNG through libpng, JPEG through libjpeg, BMP by hand; nothing in the output depends on the
// clock.
#include "tools/content/writers/PictureWriter.h"
#include "tools/content/writers/Utf8File.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <map>

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// The picture's distinct colours, in order of first appearance, when there are at most 256.
bool CollectPalette(const Artwork& art, std::vector<uint32_t>& palette,
                    std::map<uint32_t, uint8_t>& index) {
  palette.clear();
  index.clear();
  for (uint32_t p : art.pixels) {
    if (index.count(p)) continue;
    if (palette.size() == 256) return false;
    index[p] = static_cast<uint8_t>(palette.size());
    palette.push_back(p);
  }
  return true;
}

// rows: one encoded row per picture row, 1 (palette) or 3 (RGB) bytes per pixel.
std::vector<uint8_t> WritePng(const Artwork& art, const std::vector<uint32_t>* palette,
                              const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, AppendToVector, FlushNothing);
  png_set_compression_level(png, 6);
  const int type = palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB;
  png_set_IHDR(png, info, static_cast<png_uint_32>(art.width), static_cast<png_uint_32>(art.height),
               8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  if (palette) {
    for (uint32_t c : *palette) {
      entries.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                         static_cast<png_byte>(c)});
    }
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  }
  png_write_info(png, info);
  const size_t stride = rows.size() / static_cast<size_t>(art.height);
  for (int y = 0; y < art.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rows.data() + stride * static_cast<size_t>(y)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> BmpHeader(const Artwork& art, int bits, int paletteEntries,
                               uint32_t imageSize) {
  std::vector<uint8_t> out;
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(paletteEntries);
  out.push_back('B');
  out.push_back('M');
  PutLittle(out, offset + imageSize, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, offset, 4);
  PutLittle(out, 40, 4);
  PutLittle(out, static_cast<uint32_t>(art.width), 4);
  PutLittle(out, static_cast<uint32_t>(art.height), 4);  // positive: rows bottom-up
  PutLittle(out, 1, 2);
  PutLittle(out, static_cast<uint32_t>(bits), 2);
  PutLittle(out, 0, 4);  // no compression
  PutLittle(out, imageSize, 4);
  PutLittle(out, 2835, 4);  // 72 dots per inch
  PutLittle(out, 2835, 4);
  PutLittle(out, static_cast<uint32_t>(paletteEntries), 4);
  PutLittle(out, 0, 4);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Artwork& art) {
  if (art.width <= 0 || art.height <= 0) return {};
  std::vector<uint8_t> rows;
  rows.reserve(art.pixels.size() * 3);
  for (uint32_t p : art.pixels) {
    rows.push_back(static_cast<uint8_t>(p >> 16));
    rows.push_back(static_cast<uint8_t>(p >> 8));
    rows.push_back(static_cast<uint8_t>(p));
  }
  return WritePng(art, nullptr, rows);
}

std::vector<uint8_t> EncodePalettePng(const Artwork& art) {
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> index;
  if (art.width <= 0 || art.height <= 0 || !CollectPalette(art, palette, index)) return {};
  std::vector<uint8_t> rows;
  rows.reserve(art.pixels.size());
  for (uint32_t p : art.pixels) rows.push_back(index[p]);
  return WritePng(art, &palette, rows);
}

std::vector<uint8_t> EncodeJpeg(const Artwork& art) {
  if (art.width <= 0 || art.height <= 0) return {};
  jpeg_compress_struct info{};
  JpegError error{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  std::vector<uint8_t> row(static_cast<size_t>(art.width) * 3);
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(art.width);
  info.image_height = static_cast<JDIMENSION>(art.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  info.dct_method = JDCT_ISLOW;  // the exact integer transform, the same on every machine
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint32_t* src = art.pixels.data() + static_cast<size_t>(info.next_scanline) * art.width;
    for (int x = 0; x < art.width; ++x) {
      row[3 * x] = static_cast<uint8_t>(src[x] >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(src[x]);
    }
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&info, &rowPointer, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

std::vector<uint8_t> EncodeBmp24(const Artwork& art) {
  if (art.width <= 0 || art.height <= 0) return {};
  const uint32_t stride = (static_cast<uint32_t>(art.width) * 3 + 3) & ~3u;
  std::vector<uint8_t> out = BmpHeader(art, 24, 0, stride * static_cast<uint32_t>(art.height));
  for (int y = art.height - 1; y >= 0; --y) {
    const size_t start = out.size();
    for (int x = 0; x < art.width; ++x) {
      const uint32_t p = art.pixels[static_cast<size_t>(y) * art.width + x];
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
      out.push_back(static_cast<uint8_t>(p >> 16));
    }
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<uint8_t> EncodeBmp8(const Artwork& art) {
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> index;
  if (art.width <= 0 || art.height <= 0 || !CollectPalette(art, palette, index)) return {};
  const uint32_t stride = (static_cast<uint32_t>(art.width) + 3) & ~3u;
  std::vector<uint8_t> out = BmpHeader(art, 8, static_cast<int>(palette.size()),
                                       stride * static_cast<uint32_t>(art.height));
  for (uint32_t c : palette) PutLittle(out, c & 0xFFFFFF, 4);  // blue, green, red, 0
  for (int y = art.height - 1; y >= 0; --y) {
    const size_t start = out.size();
    for (int x = 0; x < art.width; ++x) {
      out.push_back(index[art.pixels[static_cast<size_t>(y) * art.width + x]]);
    }
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<uint8_t> EncodePicture(const Artwork& art, PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return EncodePng(art);
    case PictureFormat::Jpeg:
      return EncodeJpeg(art);
    case PictureFormat::Bmp8:
      return EncodeBmp8(art);
    case PictureFormat::Bmp24:
      return EncodeBmp24(art);
  }
  return {};
}

bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = OpenUtf8File(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
