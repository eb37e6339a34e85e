// Picture decoding from memory: uncompressed BMP always, JPEG and PNG once their decoders are added.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: 0x00RRGGBB pixels, rows top to bottom, width * height of them.
struct DecodedPicture {
  int width = 0;                  // pixels
  int height = 0;                 // pixels
  std::vector<uint32_t> pixels;   // 0x00RRGGBB, row after row from the top
};

// Largest side (pixels) and largest decode (width * height * 4 bytes) any decoder accepts.
constexpr int kMaxPictureSide = 16384;
constexpr uint64_t kMaxPictureBytes = 256ull * 1024 * 1024;

// The formats decoded besides BMP, which is always decoded. A run starts with BMP only;
// AddJpegDecoder and AddPngDecoder (Presentation.h) add the others to the run's set.
struct PictureFormats {
  bool jpeg = false;
  bool png = false;
};
// Every format: for tools that read pictures the way a started show does.
constexpr PictureFormats kEveryPictureFormat{true, true};

// Recognises the format by content: "BM" is a BMP; any other file is offered to the JPEG decoder
// (if among formats; first two bytes FF D8) and then to the PNG decoder (if among formats; the
// PNG signature). Returns false when no decoder accepts the bytes; out is then empty (0 x 0, no
// pixels). Called by LoadPicture with the whole file already read.
bool DecodePicture(const uint8_t* data, size_t size, const PictureFormats& formats,
                   DecodedPicture& out);

// The single decoders, for DecodePicture and the tests. Each returns false and leaves out empty
// when the bytes are not a picture of its format that it can decode within the limits above.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out);
bool DecodePng(const uint8_t* data, size_t size, DecodedPicture& out);

// True when a width x height picture is within the limits (both sides 1..kMaxPictureSide, at most
// kMaxPictureBytes decoded); computed without overflow.
bool PictureSizeAllowed(int64_t width, int64_t height);
