// Reading the author's photos: JPEG, PNG and BMP always, HEIC and AVIF (libheif) and WebP
// (libwebp) when the build found those libraries; upright by their orientation, transparency kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/writers/Artwork.h"

// A photo as read: upright, with its transparency when it has any.
struct Photo {
  Artwork picture;  // where the photo is see-through, its colour already over black
  Artwork opacity;  // grey: 0 clear to 255 solid; 0 x 0 when the photo is solid throughout
};

enum class PhotoFormat { unknown, jpeg, png, bmp, heic, avif, webp, gif, tiff };

// The format by content: the first bytes of the file are enough.
PhotoFormat SniffPhotoFormat(const uint8_t* bytes, size_t size);
// "JPEG", "HEIC", ...
const char* PhotoFormatName(PhotoFormat format);
// True when this build reads the format.
bool CanReadPhotoFormat(PhotoFormat format);
// Why the kit does not read a format, in plain words; empty for one it reads.
std::string WhyNotReadable(PhotoFormat format);

// The EXIF orientation (1..8) of a JPEG's bytes, or of an EXIF block as WebP carries it ("Exif\0\0"
// and a TIFF header, or the TIFF header alone); 1 when it has none or it cannot be read.
int PhotoOrientation(const std::vector<uint8_t>& bytes);

// Reads a photo file of a readable format (recognised by content) and turns it upright. False,
// with the reason in plain words, when it cannot be read.
bool ReadPhoto(const std::string& path, Photo& out, std::string& error);
// The same, flattened over black.
bool ReadPhoto(const std::string& path, Artwork& out, std::string& error);
