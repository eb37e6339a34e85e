// Shared pieces of the 640 x 480 backgrounds: a per-pixel painter and colour ramps.
#pragma once
#include <cmath>

#include "tools/content/writers/Artwork.h"

constexpr int kBackgroundWidth = 640;
constexpr int kBackgroundHeight = 480;
constexpr float kBackgroundPi = 3.14159265f;

// A background whose every pixel is shade(x, y) at the pixel's centre.
template <typename Shade>
Artwork PaintBackground(Shade shade) {
  Artwork art = MakeArtwork(kBackgroundWidth, kBackgroundHeight, {});
  for (int y = 0; y < kBackgroundHeight; ++y) {
    for (int x = 0; x < kBackgroundWidth; ++x) {
      art.pixels[static_cast<size_t>(y) * kBackgroundWidth + x] =
          PackColour(shade(x + 0.5f, y + 0.5f));
    }
  }
  return art;
}

// A colour ramp through three stops at 0, 0.5 and 1.
inline Colour Ramp3(Colour a, Colour b, Colour c, float t) {
  t = Clamp01(t);
  return t < 0.5f ? MixColour(a, b, t * 2) : MixColour(b, c, t * 2 - 1);
}

// The first backgrounds (0 to 10) and the rest (11 to 20 and the farewell's).
Artwork MakeSunsetBackground();
Artwork MakePlasmaBackground();
Artwork MakeBokehBackground();
Artwork MakeMeadowBackground();
Artwork MakeAuroraBackground();
Artwork MakeWavesBackground();
Artwork MakeMosaicBackground();
Artwork MakeRipplesBackground();
Artwork MakeSnowBackground();
Artwork MakeHeartsBackground();
Artwork MakeSunburstBackground();
Artwork MakeArgyleBackground();
Artwork MakeStarryBackground();
Artwork MakeMountainsBackground();
Artwork MakeBubblesBackground();
Artwork MakeStripesBackground();
Artwork MakeMarbleBackground();
Artwork MakeGalaxyBackground();
Artwork MakeTulipsBackground();
Artwork MakeCloudsBackground();
Artwork MakeRainbowBackground();
Artwork MakeEveningBackground();
