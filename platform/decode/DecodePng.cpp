// The PNG decoder on libpng: every colour type and depth, interlaced or not, alpha and gamma ignored.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "platform/decode/PictureDecode.h"

namespace {

constexpr size_t kPngSignatureBytes = 8;
// Largest ancillary chunk kept in memory (text, ICC profiles); larger ones are skipped.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8 * 1024 * 1024;

// The bytes libpng reads from, and how far it has read.
struct PngSource {
  const uint8_t* data = nullptr;
  size_t size = 0;     // bytes
  size_t offset = 0;   // bytes already handed to libpng
};

[[noreturn]] void FailPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep into, size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->size - source->offset) png_error(png, "file ends early");
  std::memcpy(into, source->data + source->offset, count);
  source->offset += count;
}

// Sets libpng to deliver 8-bit R, G, B and one more byte (alpha or filler) per pixel, with no gamma
// correction: the stored values stand as they are.
void AskForRgbx(png_structp png, png_infop info) {
  const int colourType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
    if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (bitDepth == 16) png_set_strip_16(png);  // keeps the high byte of each sample
  const bool paletteAlpha = colourType == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !paletteAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4) {
    png_error(png, "unexpected row layout");
  }
}

// Rows are decoded as R, G, B, X bytes in place over the pixel array, then packed to 0x00RRGGBB.
void PackPixels(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(pixels + i);
    pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
}

// Buffers the decode needs; they live in the caller so that no destructor sits in the jumping frame.
struct PngBuffers {
  std::vector<png_bytep> rows;  // one pointer per picture row into the pixel array
};

// Holds no object with a destructor: a libpng error jumps back into this frame.
bool RunPng(PngSource* source, PngBuffers* buffers, DecodedPicture* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailPng, IgnorePngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, source, ReadPngBytes);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!PictureSizeAllowed(width, height)) png_error(png, "picture too large");
  AskForRgbx(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "row length");
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->pixels.resize(static_cast<size_t>(width) * height);
  buffers->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    buffers->rows[y] = reinterpret_cast<png_bytep>(out->pixels.data() + static_cast<size_t>(y) * width);
  }
  png_read_image(png, buffers->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  PackPixels(out->pixels.data(), out->pixels.size());
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture& out) {
  out = DecodedPicture{};
  if (data == nullptr || size < kPngSignatureBytes || png_sig_cmp(data, 0, kPngSignatureBytes) != 0) {
    return false;
  }
  PngSource source{data, size, 0};
  PngBuffers buffers;
  if (!RunPng(&source, &buffers, &out)) {
    out = DecodedPicture{};
    return false;
  }
  return true;
}
