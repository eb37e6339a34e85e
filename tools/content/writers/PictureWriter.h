// Encoders for the generator's pictures: PNG, JPEG, 8-bit palette BMP and 24-bit BMP, all
// deterministic.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/writers/Artwork.h"

// How a picture file is written.
enum class PictureFormat { Png, Jpeg, Bmp8, Bmp24 };

// RGB PNG without alpha, time or text chunks. Empty on failure.
std::vector<uint8_t> EncodePng(const Artwork& art);
// 8-bit palette PNG; empty when the picture holds more than 256 colours.
std::vector<uint8_t> EncodePalettePng(const Artwork& art);
// Baseline JPEG at the fixed quality below, 4:2:0, no JFIF density surprises. Empty on failure.
constexpr int kJpegQuality = 90;
std::vector<uint8_t> EncodeJpeg(const Artwork& art);
// Uncompressed bottom-up BMP with a 40-byte header. The 8-bit form holds the picture's own colours
// in its palette and is empty when there are more than 256 of them.
std::vector<uint8_t> EncodeBmp24(const Artwork& art);
std::vector<uint8_t> EncodeBmp8(const Artwork& art);

std::vector<uint8_t> EncodePicture(const Artwork& art, PictureFormat format);
// Writes the bytes to path, replacing the file; false when it cannot be written in full.
bool SaveBytes(const std::string& path, const std::vector<uint8_t>& bytes);
