// A picture file's format and the size its header declares, read without decoding it: for tools
// that judge many pictures at once.
#pragma once
#include <cstdint>
#include <vector>

// "BMP", "JPEG" or "PNG" as the show recognises them by content; null for anything else.
const char* PictureFormatName(const std::vector<uint8_t>& bytes);

// The size a JPEG's frame header declares; false when none is found.
bool JpegDeclaredSize(const std::vector<uint8_t>& bytes, int64_t& width, int64_t& height);

// The size the header of a BMP, JPEG or PNG declares; false when the bytes hold none.
bool DeclaredPictureSize(const std::vector<uint8_t>& bytes, int64_t& width, int64_t& height);
