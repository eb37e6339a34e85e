// The rose of the opening spiral and the three falling petals, all on pure black.
#include <algorithm>
#include <cmath>

#include "tools/content/ShowPictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// Angle difference folded into -pi..pi.
float AngleBetween(float a, float b) {
  float d = std::fmod(a - b + 3 * kPi, 2 * kPi);
  if (d < 0) d += 2 * kPi;
  return d - kPi;
}

// A rose seen from above: rings of petals, each ring turned against the one outside it, the inner
// rings smaller and tighter, so the petals seem to spiral in. Returns false outside every petal.
bool RoseColour(float x, float y, Colour& out) {
  const float r = std::hypot(x, y);
  const float theta = std::atan2(y, x);
  constexpr int kRings = 7;
  for (int ring = 0; ring < kRings; ++ring) {  // innermost first: it lies on top
    const float reach = 20.0f + 98.0f * std::pow(static_cast<float>(ring) / (kRings - 1), 1.1f);
    const int petals = ring < 2 ? 3 : 5;
    const float halfWidth = kPi / static_cast<float>(petals) * (ring < 2 ? 1.25f : 1.1f);
    for (int p = 0; p < petals; ++p) {
      const float centre = ring * 1.7f + p * 2 * kPi / static_cast<float>(petals);
      const float off = AngleBetween(theta, centre) / halfWidth;  // -1..1 across the petal
      if (std::fabs(off) >= 1) continue;
      const float edge = reach * (0.72f + 0.28f * std::cos(off * kPi / 2));
      if (r >= edge) continue;
      const float along = r / edge;  // 0 at the heart, 1 at the rim
      // Black seams between petals and at the very rim keep the trails visible through them.
      if (along > 0.965f || std::fabs(off) > 0.93f) {
        out = {};
        return true;
      }
      const float light = 0.35f + 0.55f * along * along + 0.18f * SmoothStep(0.8f, 0.95f, along);
      const float side = 1 - 0.45f * off * off;
      const Colour deep{150, 8, 28};
      const Colour bright{250, 70, 95};
      out = ScaleColour(MixColour(deep, bright, Clamp01(light)),
                        side * (0.55f + 0.45f * ring / (kRings - 1)));
      return true;
    }
  }
  return false;
}

// A leaf: a pointed oval from (x0, y0) to (x1, y1), half as wide as it is long at most.
bool LeafColour(float x, float y, float x0, float y0, float x1, float y1, Colour& out) {
  const float lx = x1 - x0, ly = y1 - y0;
  const float length = std::hypot(lx, ly);
  const float t = ((x - x0) * lx + (y - y0) * ly) / (length * length);
  if (t <= 0 || t >= 1) return false;
  const float across = ((x - x0) * ly - (y - y0) * lx) / length;
  const float half = length * 0.26f * std::sin(t * kPi);
  if (std::fabs(across) >= half) return false;
  if (std::fabs(across) < 1.0f || std::fabs(across) > half - 1.2f) {
    out = {};  // the midrib and the rim stay black
    return true;
  }
  out = MixColour({20, 90, 30}, {70, 170, 60}, Clamp01(std::fabs(across) / half * 0.6f + t * 0.4f));
  return true;
}

}  // namespace

Artwork MakeRosePicture() {
  constexpr int kSize = 256;
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // 2 x 2 samples: soft petal edges without grey halos around the black seams.
      float r = 0, g = 0, b = 0;
      for (int s = 0; s < 4; ++s) {
        const float px = x + 0.25f + 0.5f * (s & 1), py = y + 0.25f + 0.5f * (s >> 1);
        Colour c{};
        if (!RoseColour(px - 128, py - 120, c)) {
          if (!LeafColour(px, py, 110, 200, 10, 250, c)) LeafColour(px, py, 150, 205, 250, 240, c);
        }
        r += c.r;
        g += c.g;
        b += c.b;
      }
      SetPixel(art, x, y, {r / 4, g / 4, b / 4});
    }
  }
  CrushNearBlack(art, 24);
  return art;
}

Artwork MakePetalPicture(int n) {
  constexpr int kSize = 32;
  const Colour kTips[kPetalCount] = {{235, 40, 60}, {255, 140, 170}, {200, 20, 80}};
  const Colour kBases[kPetalCount] = {{120, 10, 25}, {200, 70, 110}, {100, 5, 45}};
  const float kWidths[kPetalCount] = {0.85f, 0.95f, 0.78f};
  const int i = std::clamp(n, 0, kPetalCount - 1);
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Petal axis from the base (bottom) to the rounded, slightly notched top.
      const float u = (x + 0.5f - 16) / 15.0f;
      const float v = 1 - (y + 0.5f) / 30.0f;  // 0 at the base, 1 at the top
      if (v <= 0 || v >= 1) continue;
      const float notch = 0.08f * std::exp(-u * u * 60) * SmoothStep(0.8f, 1.0f, v);
      // Narrow at the base, widest above the middle, a broad rounded top.
      const float bulge = (v - 0.58f) / 0.58f;
      const float half = kWidths[i] * std::sqrt(std::max(0.0f, 1 - bulge * bulge));
      if (std::fabs(u) >= half || v > 1 - notch - 0.02f) continue;
      const float shade = Clamp01(0.25f + 0.75f * v - 0.3f * std::pow(std::fabs(u) / half, 4.0f));
      // Sixteen shades only: the picture keeps a small palette (one petal is an 8-bit BMP).
      const float step = std::floor(shade * 15 + 0.5f) / 15;
      SetPixel(art, x, y, MixColour(kBases[i], kTips[i], step));
    }
  }
  return art;
}
