// The greeting card that swings away and the smiling sun of the beat pulse.
#include <algorithm>
#include <cmath>

#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/writers/Typeface.h"

namespace {

// Inside test of the classic heart curve, centred on the origin, about 2 units wide.
bool InsideHeart(float x, float y) {
  const float a = x * x + y * y - 1;
  return a * a * a - x * x * y * y * y <= 0;
}

// Mixes text coverage in one colour onto the picture with its centre at (cx, baseline).
void DrawCentredText(Artwork& art, const char* face, int size, const char* text, int cx,
                     int baseline, Colour colour) {
  TextCoverage t;
  if (!RenderTextLine(face, size, 1.0f, text, t)) return;
  const int left = cx - t.width / 2;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const float cover = t.coverage[static_cast<size_t>(y) * t.width + x] / 255.0f;
      BlendPixel(art, left + x, baseline - t.baseline + y, colour, cover);
    }
  }
}

}  // namespace

Artwork MakeCardPicture() {
  constexpr int kSize = 250;
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = (x + 0.5f) / kSize, fy = (y + 0.5f) / kSize;
      Colour paper = MixColour({255, 244, 236}, {250, 214, 222}, fy);
      paper = ScaleColour(paper, 1 - 0.12f * std::hypot(fx - 0.5f, fy - 0.5f));
      // A double gold border.
      const float edge = std::min({fx, fy, 1 - fx, 1 - fy}) * kSize;
      if ((edge > 6 && edge < 10) || (edge > 13 && edge < 14.5f)) {
        paper = MixColour({200, 150, 40}, {255, 215, 110}, 0.5f + 0.5f * std::sin(fx * 9 + fy * 7));
      }
      if (edge <= 6) paper = {150, 20, 50};
      // The heart, with 4 x 4 samples for a clean rim, lit from the upper left.
      int hits = 0;
      for (int s = 0; s < 16; ++s) {
        const float sx = x + ((s & 3) + 0.5f) / 4, sy = y + ((s >> 2) + 0.5f) / 4;
        if (InsideHeart((sx - 125) / 70, -(sy - 112) / 70)) ++hits;
      }
      const float shine =
          std::exp(-(std::pow(x - 95.0f, 2.0f) + std::pow(y - 85.0f, 2.0f)) / 500.0f);
      const Colour heart =
          MixColour(MixColour({170, 10, 40}, {235, 40, 70}, 1 - fy), {255, 200, 215}, shine);
      SetPixel(art, x, y, MixColour(paper, heart, hits / 16.0f));
    }
  }
  DrawCentredText(art, kSerifItalicFace, 26,
                  "\xD1\x81 \xD0\xBB\xD1\x8E\xD0\xB1\xD0\xBE\xD0\xB2\xD1\x8C\xD1\x8E", 125, 222,
                  {150, 20, 50});  // "с любовью"
  return art;
}

Artwork MakeHappyPicture() {
  constexpr int kSize = 256;
  Artwork art = MakeArtwork(kSize, kSize, {});
  const float c = kSize / 2.0f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      const float r = std::hypot(dx, dy);
      const float a = std::atan2(dy, dx);
      // Sixteen rays, alternately long and short, around a warm disc.
      const float wave = std::cos(a * 16) * 0.5f + 0.5f;
      const float longRay = std::cos(a * 8) > 0 ? 1.0f : 0.78f;
      const float rayEdge = 78 + 46 * std::pow(wave, 3.0f) * longRay;
      Colour colour{};
      if (r < rayEdge && r > 70)
        colour = MixColour({255, 150, 20}, {255, 210, 60}, Clamp01((rayEdge - r) / 30));
      if (r <= 72) {
        colour = MixColour({255, 240, 120}, {255, 170, 30}, Clamp01(r / 72));
        if (r > 69) colour = {230, 110, 10};
      }
      // The face: eyes, rosy cheeks and a smile.
      const float eye =
          std::min(std::hypot(dx + 24, (dy + 16) * 0.7f), std::hypot(dx - 24, (dy + 16) * 0.7f));
      if (eye < 8) colour = {90, 40, 10};
      const float cheek = std::min(std::hypot(dx + 42, dy - 14), std::hypot(dx - 42, dy - 14));
      if (cheek < 12 && r <= 69)
        colour = MixColour(colour, {255, 110, 110}, 0.55f * (1 - cheek / 12));
      const float smile = std::fabs(std::hypot(dx, dy + 6) - 40);
      if (smile < 4 && dy > 14) colour = {120, 40, 10};
      SetPixel(art, x, y, colour);
    }
  }
  CrushNearBlack(art, 20);
  return art;
}
