// The rose of the opening spiral and the three falling petals, all on pure black.
#include <algorithm>
#include <cmath>

#include "tools/content/defaultshow/ShowPictures.h"

namespace {

constexpr float kPi = 3.14159265f;

// Angle difference folded into -pi..pi.
float AngleBetween(float a, float b) {
  float d = std::fmod(a - b + 3 * kPi, 2 * kPi);
  if (d < 0) d += 2 * kPi;
  return d - kPi;
}

// The colours of one rose: its deep heart, its body and the light on its curled rims.
struct RoseStyle {
  Colour deep;
  Colour body;
  Colour rim;
  float radius;  // pixels, to the tips of the outer petals
  int rings;     // rings of petals, 4 to 9
  float turn;    // radians: where the first petal of each ring points
};

// A rose seen from above: rings of broad petals, each ring turned against the one outside it and the
// inner rings smaller, deeper and darker, so the petals seem to cup and spiral in. A petal is lit
// towards its curled rim and shaded at its sides and where the ring above it casts its shadow; its
// outline is a dark line in the petal's own colour, never black, so the picture moves as one shape.
// Returns false outside every petal.
bool RoseColour(float x, float y, const RoseStyle& s, Colour& out) {
  static const int kPetals[9] = {3, 4, 5, 5, 6, 6, 7, 7, 8};
  const float r = std::hypot(x, y);
  if (r >= s.radius) return false;
  const float theta = std::atan2(y, x);
  float gap = 1e9f;  // distance outside the edge of the ring above, pixels
  for (int ring = 0; ring < s.rings; ++ring) {  // innermost first: it lies on top
    const float depth = static_cast<float>(ring) / static_cast<float>(s.rings - 1);  // 0 heart .. 1 outside
    const float reach = s.radius * (0.14f + 0.86f * std::pow(depth, 1.1f));
    const int petals = kPetals[ring + 9 - s.rings];
    const float spacing = 2 * kPi / static_cast<float>(petals);
    const float halfWidth = spacing * 0.64f;
    const float first = s.turn + ring * 2.4f;
    // Two petals at most cover any angle: the one before it and the one after it.
    const int before = static_cast<int>(std::floor(AngleBetween(theta, first) / spacing + petals)) % petals;
    float bestOff = 2, bestEdge = 0;
    for (int p : {before, (before + 1) % petals}) {
      const float off = AngleBetween(theta, first + p * spacing) / halfWidth;  // -1..1 across the petal
      if (std::fabs(off) >= 1) continue;
      // A rounded tip with a shallow notch in its middle.
      const float edge = reach * (0.68f + 0.32f * std::cos(off * kPi / 2)) * (1 - 0.04f * std::exp(-off * off * 40));
      if (r - edge < gap) gap = std::min(gap, r - edge);
      if (r < edge && std::fabs(off) < std::fabs(bestOff)) {
        bestOff = off;
        bestEdge = edge;
      }
    }
    if (bestOff > 1) continue;
    const float along = r / bestEdge;  // 0 at the heart, 1 at the rim
    Colour c = MixColour(s.deep, s.body, SmoothStep(0.0f, 0.8f, along));
    c = MixColour(c, s.rim, 0.8f * SmoothStep(0.6f, 0.95f, along));  // the curled, lit rim
    float light = (0.74f + 0.26f * depth) * (1 - 0.22f * bestOff * bestOff);
    if (ring > 0) light *= 0.68f + 0.32f * SmoothStep(0.0f, 0.05f * s.radius, gap);  // shadow of the ring above
    // The outline between petals; the outer ring's rims meet black and stay light, so that where the
    // spiral drags them into trails the trails are smooth bands of petal colour, not dark stripes.
    if (ring < s.rings - 1) light *= 1 - 0.45f * SmoothStep(0.955f, 0.995f, along);
    out = ScaleColour(c, light);
    return true;
  }
  return false;
}

// A leaf: a pointed oval from (x0, y0) to (x1, y1), lit along its midrib, with side veins; its rim is
// as light as its body (a dark rim would leave dark stripes in the trails).
bool LeafColour(float x, float y, float x0, float y0, float x1, float y1, Colour& out) {
  const float lx = x1 - x0, ly = y1 - y0;
  const float length = std::hypot(lx, ly);
  const float t = ((x - x0) * lx + (y - y0) * ly) / (length * length);
  if (t <= 0 || t >= 1) return false;
  const float across = ((x - x0) * ly - (y - y0) * lx) / length;
  const float half = length * 0.22f * std::pow(std::sin(t * kPi), 0.8f) * (1 + 0.25f * (0.5f - t));
  if (half <= 0 || std::fabs(across) >= half) return false;
  const float u = std::fabs(across) / half;  // 0 on the midrib, 1 at the rim
  Colour c = MixColour({34, 120, 46}, {96, 184, 80}, Clamp01(0.75f - 0.55f * u + 0.25f * t));
  // Side veins run out and forward from the midrib.
  const float vein = std::fabs(std::sin((t * length - u * half * 0.9f) * kPi / 22.0f));
  c = ScaleColour(c, 1 - 0.18f * SmoothStep(0.92f, 1.0f, 1 - vein) * (1 - u));
  if (u < 0.04f + 2.0f / half) c = MixColour(c, {170, 220, 130}, 0.55f);  // the midrib
  out = c;
  return true;
}

// A loose petal lying flat: an oval with a lighter tip, pointing along `angle`.
bool LoosePetalColour(float x, float y, float cx, float cy, float length, float angle, Colour tint, Colour& out) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  const float along = ((x - cx) * ca + (y - cy) * sa) / length;   // -0.5 .. 0.5
  const float across = (-(x - cx) * sa + (y - cy) * ca) / length;
  const float half = 0.34f * std::sqrt(std::max(0.0f, 0.25f - along * along)) * (1.2f + along);
  if (std::fabs(across) >= half) return false;
  const float u = std::fabs(across) / half;
  out = ScaleColour(MixColour(ScaleColour(tint, 0.55f), tint, Clamp01(along + 0.6f)), 1 - 0.35f * u * u * u);
  return true;
}

// The whole rose picture at a point: the big rose in the middle over a wreath of leaves, smaller roses
// towards the corners and a few fallen petals between them.
bool RosePictureColour(float x, float y, Colour& out) {
  static const RoseStyle kMain{{120, 0, 24}, {226, 26, 56}, {255, 112, 132}, 214, 9, 0.3f};
  struct Small {
    float x, y;
    RoseStyle style;
  };
  static const Small kSmall[] = {
      {128, 112, {{120, 30, 70}, {236, 110, 160}, {255, 205, 225}, 92, 6, 1.1f}},   // pink
      {742, 122, {{140, 40, 20}, {246, 130, 80}, {255, 210, 160}, 84, 6, 2.0f}},    // coral
      {150, 462, {{150, 90, 40}, {246, 200, 120}, {255, 244, 210}, 88, 6, 0.6f}},   // cream
      {724, 458, {{90, 0, 30}, {190, 20, 70}, {255, 120, 160}, 96, 7, 2.6f}},       // wine
  };
  // Leaves behind the big rose, radiating from its middle; leaves under each small rose.
  struct Leaf {
    float x0, y0, x1, y1;
  };
  static const Leaf kLeaves[] = {
      {440, 290, 742, 300}, {440, 290, 660, 520}, {440, 290, 400, 565}, {440, 290, 160, 330},
      {440, 290, 300, 40},  {440, 290, 600, 30},  {128, 112, 250, 20},  {742, 122, 860, 230},
      {150, 462, 20, 560},  {150, 462, 30, 370},  {724, 458, 860, 560}, {724, 458, 610, 570},
  };
  struct Fallen {
    float x, y, length, angle;
    Colour tint;
  };
  static const Fallen kFallen[] = {
      {300, 150, 46, 0.7f, {236, 70, 100}}, {600, 205, 40, 2.3f, {246, 120, 150}},
      {560, 470, 44, 4.0f, {226, 40, 80}},  {255, 420, 38, 5.2f, {250, 160, 120}},
      {40, 230, 42, 1.6f, {240, 100, 140}}, {850, 380, 40, 3.3f, {236, 60, 90}},
      {440, 30, 36, 0.1f, {250, 150, 170}}, {430, 555, 40, 2.9f, {246, 190, 120}},
  };
  if (RoseColour(x - 440, y - 290, kMain, out)) return true;
  for (const Small& s : kSmall)
    if (RoseColour(x - s.x, y - s.y, s.style, out)) return true;
  for (const Fallen& f : kFallen)
    if (LoosePetalColour(x, y, f.x, f.y, f.length, f.angle, f.tint, out)) return true;
  for (const Leaf& l : kLeaves)
    if (LeafColour(x, y, l.x0, l.y0, l.x1, l.y1, out)) return true;
  return false;
}

}  // namespace

// The rose of the opening spiral. The spiral moves the picture's corner on a circle about (-120, -50)
// whose radius shrinks from 100 to 0 and grows again to about 220, so a picture of 880 x 580 circles
// its middle about the middle of the screen, and its trails cover the screen.
Artwork MakeRosePicture() {
  constexpr int kWidth = 880, kHeight = 580;
  Artwork art = MakeArtwork(kWidth, kHeight, {});
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // 2 x 2 samples soften the edges inside the picture; against black the edge stays hard, as
      // the light colour of the covered samples, so no dark fringe is dragged into the trails.
      float r = 0, g = 0, b = 0;
      int covered = 0;
      for (int s = 0; s < 4; ++s) {
        Colour c{};
        if (!RosePictureColour(x + 0.25f + 0.5f * (s & 1), y + 0.25f + 0.5f * (s >> 1), c)) continue;
        r += c.r;
        g += c.g;
        b += c.b;
        ++covered;
      }
      if (covered >= 2) SetPixel(art, x, y, {r / covered, g / covered, b / covered});
    }
  }
  CrushNearBlack(art, 24);
  return art;
}

// The farewell background's mean colour: what a falling petal mostly lies over.
Colour FarewellBackdrop() {
  static const Colour mean = [] {
    const Artwork background = MakeFarewellBackground();
    double r = 0, g = 0, b = 0;
    for (uint32_t px : background.pixels) {
      const Colour c = UnpackColour(px);
      r += c.r;
      g += c.g;
      b += c.b;
    }
    const double n = background.pixels.empty() ? 1.0 : static_cast<double>(background.pixels.size());
    return Colour{static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n)};
  }();
  return mean;
}

Artwork MakePetalPicture(int n) {
  constexpr int kSize = 32;
  const Colour kTips[kPetalCount] = {{235, 40, 60}, {255, 140, 170}, {200, 20, 80}};
  const Colour kBases[kPetalCount] = {{120, 10, 25}, {200, 70, 110}, {100, 5, 45}};
  const float kWidths[kPetalCount] = {0.85f, 0.95f, 0.78f};
  const int i = std::clamp(n, 0, kPetalCount - 1);
  // Petal axis from the base (bottom) to the rounded, slightly notched top: u across, v along.
  auto inside = [&](float u, float v) {
    if (v <= 0 || v >= 1) return false;
    const float notch = 0.08f * std::exp(-u * u * 60) * SmoothStep(0.8f, 1.0f, v);
    // Narrow at the base, widest above the middle, a broad rounded top.
    const float bulge = (v - 0.58f) / 0.58f;
    const float half = kWidths[i] * std::sqrt(std::max(0.0f, 1 - bulge * bulge));
    return std::fabs(u) < half && v <= 1 - notch - 0.02f;
  };
  const Colour backdrop = FarewellBackdrop();
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Coverage from 4 x 4 samples, in quarters. The petal is drawn see-through over the background
      // and only exact black is left out, so an edge pixel cannot be half drawn: instead it is mixed
      // towards the colour the petal mostly falls over, which softens the edge on the screen.
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside((x + (sx + 0.5f) / 4 - 16) / 15.0f, 1 - (y + (sy + 0.5f) / 4) / 30.0f)) ++hits;
      const int quarters = (hits + 2) / 4;
      if (quarters == 0) continue;
      const float u = (x + 0.5f - 16) / 15.0f;
      const float v = Clamp01(1 - (y + 0.5f) / 30.0f);
      const float bulge = (v - 0.58f) / 0.58f;
      const float half = std::max(0.05f, kWidths[i] * std::sqrt(std::max(0.0f, 1 - bulge * bulge)));
      const float shade = Clamp01(0.25f + 0.75f * v - 0.3f * std::pow(std::min(1.0f, std::fabs(u) / half), 4.0f));
      // Sixteen shades and four coverages at most: the picture keeps a small palette (one petal is an
      // 8-bit BMP).
      const float step = std::floor(shade * 15 + 0.5f) / 15;
      SetPixel(art, x, y, MixColour(backdrop, MixColour(kBases[i], kTips[i], step), quarters / 4.0f));
    }
  }
  return art;
}
