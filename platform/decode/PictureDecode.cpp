// The size limits the decoders share, and the choice of decoder by content.
#include "platform/decode/PictureDecode.h"

bool PictureSizeAllowed(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
  // Both sides are at most 2^14 here, so the product cannot overflow.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4 <= kMaxPictureBytes;
}

bool DecodePicture(const uint8_t* data, size_t size, const PictureFormats& formats,
                   DecodedPicture& out) {
  out = DecodedPicture{};
  if (data == nullptr || size < 2) return false;
  // A file that starts with "BM" is a BMP and nothing else, even when the BMP decoder refuses it.
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out);
  if (formats.jpeg && DecodeJpeg(data, size, out)) return true;
  if (formats.png && DecodePng(data, size, out)) return true;
  out = DecodedPicture{};
  return false;
}
