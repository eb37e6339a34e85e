// Fuzz entry: any bytes through every decoder; a refusal must leave the result empty.
#include <cstdlib>

#include "platform/decode/PictureDecode.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedPicture out;
  if (DecodePicture(data, size, kEveryPictureFormat, out)) {
    if (!PictureSizeAllowed(out.width, out.height) ||
        out.pixels.size() != static_cast<size_t>(out.width) * static_cast<size_t>(out.height)) {
      std::abort();
    }
    for (uint32_t pixel : out.pixels)
      if (pixel > 0xFFFFFFu) std::abort();
  } else if (out.width != 0 || out.height != 0 || !out.pixels.empty()) {
    std::abort();
  }
  return 0;
}
