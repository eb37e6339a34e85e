// Picture headers: the signature bytes and the declared size of each format the show reads.
#include "platform/decode/PictureHeader.h"

#include <cstdlib>
#include <cstring>

namespace {
uint32_t U32le(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t U32be(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
}  // namespace

const char* PictureFormatName(const std::vector<uint8_t>& b) {
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return "BMP";
  if (b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8) return "JPEG";
  if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return "PNG";
  return nullptr;
}

bool JpegDeclaredSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
  size_t i = 2;
  while (i + 9 < b.size()) {
    if (b[i] != 0xFF) return false;
    const uint8_t marker = b[i + 1];
    const size_t length = static_cast<size_t>(b[i + 2]) << 8 | b[i + 3];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      h = b[i + 5] << 8 | b[i + 6];
      w = b[i + 7] << 8 | b[i + 8];
      return true;
    }
    i += 2 + length;
  }
  return false;
}

bool DeclaredPictureSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
  const char* format = PictureFormatName(b);
  if (format == nullptr) return false;
  if (format[0] == 'J') return JpegDeclaredSize(b, w, h);
  if (format[0] == 'P') {
    if (b.size() < 24) return false;
    w = U32be(&b[16]);
    h = U32be(&b[20]);
    return true;
  }
  if (b.size() < 26 || U32le(&b[14]) < 40) return false;
  w = static_cast<int32_t>(U32le(&b[18]));
  h = std::abs(static_cast<int64_t>(static_cast<int32_t>(U32le(&b[22]))));
  return true;
}
