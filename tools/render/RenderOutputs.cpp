// PNG frames through libpng, and a streamed little-endian WAV file for the music.
#include "tools/render/RenderOutputs.h"

#include <png.h>

#include <csetjmp>
#include <vector>

bool WritePng(const std::string& file, const uint32_t* pixels, int width, int height) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  bool good = png != nullptr && info != nullptr;
  // libpng reports an error by jumping back here with a non-zero value, which skips the writing
  // block yet still reaches the clean-up and fclose below. The row buffer is built before this
  // point, so a jump does not pass over its destructor.
  if (good && setjmp(png_jmpbuf(png)) != 0) good = false;
  if (good) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint32_t* line = pixels + static_cast<size_t>(y) * width;
      for (int x = 0; x < width; ++x) {
        // PNG takes the bytes as red, green, blue: 0x00123456 becomes 12 34 56, and the casts drop
        // the higher bits.
        row[3 * x + 0] = static_cast<png_byte>(line[x] >> 16);
        row[3 * x + 1] = static_cast<png_byte>(line[x] >> 8);
        row[3 * x + 2] = static_cast<png_byte>(line[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // Buffered bytes may reach the disk only now, so a full disk can first show here.
  if (std::fclose(out) != 0) good = false;
  return good;
}

namespace {

// Lowest byte first, whatever the machine's own order: 44100 (0xAC44) in 4 bytes gives 44 AC 00
// 00.
void PutLe(std::FILE* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), out);
}

// The 44-byte RIFF header for dataBytes bytes of 16-bit stereo at 44,100 Hz.
void PutHeader(std::FILE* out, uint64_t dataBytes) {
  // The RIFF size is data plus 36 in 32 bits, so data is capped where that sum is exactly
  // 0xFFFFFFFF: 5,000,000,000 bytes would be entered as 4,294,967,259.
  const uint32_t data = dataBytes > 0xFFFFFFFFull - 36 ? 0xFFFFFFFFu - 36 : static_cast<uint32_t>(dataBytes);
  std::fwrite("RIFF", 1, 4, out);
  PutLe(out, 36 + data, 4);
  std::fwrite("WAVEfmt ", 1, 8, out);
  PutLe(out, 16, 4);              // format chunk size
  PutLe(out, 1, 2);               // PCM
  PutLe(out, 2, 2);               // channels
  PutLe(out, 44100, 4);           // sample rate
  PutLe(out, 44100 * 2 * 2, 4);   // bytes per second
  PutLe(out, 4, 2);               // bytes per sample frame
  PutLe(out, 16, 2);              // bits per sample
  std::fwrite("data", 1, 4, out);
  PutLe(out, data, 4);
}

}  // namespace

bool OpenWav(WavFile& wav, const std::string& file) {
  wav = WavFile{};
  wav.stream = std::fopen(file.c_str(), "wb");
  if (wav.stream == nullptr) return false;
  // Zero sizes hold the header's place, so the samples start at byte 44; FinishWav overwrites
  // these same 44 bytes.
  PutHeader(wav.stream, 0);
  return true;
}

void AppendWav(WavFile& wav, const int16_t* samples, size_t frames) {
  if (wav.stream == nullptr) return;
  for (size_t i = 0; i < 2 * frames; ++i) PutLe(wav.stream, static_cast<uint16_t>(samples[i]), 2);
  // Two channels of two bytes each: 735 frames add 2,940 bytes.
  wav.dataBytes += 4 * frames;
}

bool FinishWav(WavFile& wav) {
  if (wav.stream == nullptr) return false;
  bool good = !wav.failed && std::ferror(wav.stream) == 0;
  if (std::fseek(wav.stream, 0, SEEK_SET) == 0) PutHeader(wav.stream, wav.dataBytes);
  else good = false;
  if (std::fclose(wav.stream) != 0) good = false;
  // With the stream null, a second call returns false instead of closing twice, and AppendWav does
  // nothing.
  wav.stream = nullptr;
  return good;
}
