// The author's photos made into the show's pictures: read upright (EXIF orientation), resampled
// with a Lanczos filter, fitted to a size by cropping or by letterboxing on a blurred fill.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/writers/Artwork.h"

enum class PhotoFit {
  cover,    // fills the size, the overhanging sides cropped evenly
  contain,  // the whole photo, on a soft blurred and dimmed enlargement of itself
};

// The EXIF orientation (1..8) of a JPEG's bytes; 1 when it has none or it cannot be read.
int PhotoOrientation(const std::vector<uint8_t>& bytes);
// The picture turned and mirrored so that, shown plainly, it looks as the orientation says.
Artwork Upright(const Artwork& art, int orientation);
// Reads a JPEG or PNG photo (recognised by content) and turns it upright. False, with the reason
// in plain words, when the file cannot be read or holds no picture the show's decoders accept.
bool ReadPhoto(const std::string& path, Artwork& out, std::string& error);

// The whole picture resampled to exactly width x height (proportions are the caller's care):
// box-averaged down to at most twice the size first, then Lanczos-3, widened when shrinking.
Artwork Resample(const Artwork& art, int width, int height);
// The photo fitted to width x height without distortion.
Artwork FitPhoto(const Artwork& photo, int width, int height, PhotoFit fit);
// The part of the photo with the given proportions, centred, as large as it fits.
Artwork CropToAspect(const Artwork& photo, int aspectWidth, int aspectHeight);
