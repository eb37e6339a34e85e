// The JPEG decoder on libjpeg: baseline, progressive, greyscale and CMYK/YCCK pictures from memory.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/decode/PictureDecode.h"

namespace {

// Work memory libjpeg may take for one picture (the whole-picture coefficients of a progressive file).
constexpr long kMaxJpegWorkBytes = 640l * 1024 * 1024;
// More scans than any real progressive file has; corrupt files can ask for endless ones.
constexpr int kMaxJpegScans = 1000;

struct JpegErrorTrap {
  jpeg_error_mgr manager;  // first member: libjpeg hands us a pointer to it
  std::jmp_buf jump;       // where a fatal error returns to
};

[[noreturn]] void FailJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1);
}

// libjpeg reports damaged data as warnings and goes on with grey blocks; a picture with missing or
// broken data is refused instead. Warnings about harmless oddities (stray bytes between markers,
// unusual JFIF, ICC or Adobe fields) let the picture through.
void OnJpegMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  switch (info->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
      info->err->num_warnings++;
      return;
    default:
      FailJpeg(info);
  }
}

void WatchJpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) FailJpeg(info);
}

void OnJpegOutput(j_common_ptr) {}  // no messages on the console

uint8_t Scale(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Packs one decoded row into 0x00RRGGBB pixels.
void PackRow(const JSAMPLE* row, int width, bool cmyk, bool invertedCmyk, uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    uint32_t r, g, b;
    if (cmyk) {
      // Adobe writes CMYK inverted (255 = no ink); others write it plain.
      unsigned c = row[x * 4], m = row[x * 4 + 1], y = row[x * 4 + 2], k = row[x * 4 + 3];
      if (!invertedCmyk) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
      }
      r = Scale(c, k);
      g = Scale(m, k);
      b = Scale(y, k);
    } else {
      r = row[x * 3];
      g = row[x * 3 + 1];
      b = row[x * 3 + 2];
    }
    out[x] = (r << 16) | (g << 8) | b;
  }
}

// Holds no object with a destructor: a libjpeg error jumps back into this frame.
bool RunJpeg(const uint8_t* data, size_t size, DecodedPicture* out) {
  jpeg_decompress_struct info;
  JpegErrorTrap trap;
  jpeg_progress_mgr progress;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = FailJpeg;
  trap.manager.emit_message = OnJpegMessage;
  trap.manager.output_message = OnJpegOutput;
  progress.progress_monitor = WatchJpegProgress;
  if (setjmp(trap.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kMaxJpegWorkBytes;
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) FailJpeg(reinterpret_cast<j_common_ptr>(&info));
  if (!PictureSizeAllowed(info.image_width, info.image_height)) {
    FailJpeg(reinterpret_cast<j_common_ptr>(&info));
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (info.output_components != (cmyk ? 4 : 3)) FailJpeg(reinterpret_cast<j_common_ptr>(&info));
  // The row buffer comes from libjpeg's pool, so jpeg_destroy_decompress frees it on every path.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              info.output_width * info.output_components, 1);
  out->width = width;
  out->height = height;
  out->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  while (info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, row, 1) != 1) FailJpeg(reinterpret_cast<j_common_ptr>(&info));
    PackRow(row[0], width, cmyk, info.saw_Adobe_marker, out->pixels.data() + y * width);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out) {
  out = DecodedPicture{};
  if (data == nullptr || size < 3 || data[0] != 0xFF || data[1] != 0xD8) return false;
  if (!RunJpeg(data, size, &out)) {
    out = DecodedPicture{};
    return false;
  }
  return true;
}
