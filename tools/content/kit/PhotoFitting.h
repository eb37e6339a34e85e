// The author's photos made into the show's pictures: turned upright, resampled with a Lanczos
// filter, fitted to a size by cropping or by letterboxing on a blurred fill.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/kit/PhotoRead.h"
#include "tools/content/writers/Artwork.h"

enum class PhotoFit {
  cover,      // fills the size, the overhanging parts cropped (a portrait's more from its bottom)
  contain,    // the whole photo, on a soft blurred and dimmed enlargement of itself
  automatic,  // cover for photos of about the screen's shape, contain for portraits and panoramas
};

// The fit `automatic` chooses for a width x height photo in the screen's 4:3: contain for a
// portrait, and for any photo that covering would crop by more than a quarter.
PhotoFit AutomaticFit(int width, int height);

// The picture turned and mirrored so that, shown plainly, it looks as the orientation says.
Artwork Upright(const Artwork& art, int orientation);

// The whole picture resampled to exactly width x height (proportions are the caller's care):
// box-averaged down to at most twice the size first, then Lanczos-3, widened when shrinking.
Artwork Resample(const Artwork& art, int width, int height);
// The photo fitted to width x height without distortion; see-through parts show black (cover) or
// the blurred fill (contain).
Artwork FitPhoto(const Artwork& photo, int width, int height, PhotoFit fit);
Artwork FitPhoto(const Photo& photo, int width, int height, PhotoFit fit);
// The photo covering width x height over a picture of that size, which shows where it is see-through.
Artwork CoverOver(const Photo& photo, const Artwork& under);
// The part of the photo with the given proportions, as large as it fits: centred across, and down
// from the top by `fromTop` of the rows it leaves out (0.5: centred).
Artwork CropToAspect(const Artwork& photo, int aspectWidth, int aspectHeight, float fromTop = 0.5f);
