// Backgrounds of the second half of the slideshow: argyle, starry sky, mountains, bubbles,
// stripes, marble, galaxy, tulips, clouds and rainbow, and the farewell's evening.
#include <algorithm>
#include <cmath>

#include "tools/content/defaultshow/BackgroundPaint.h"

namespace {

constexpr float kPi = kBackgroundPi;

// Distance-like measure of a diamond lattice: 0 on the diamonds' centres, 1 on their edges.
float DiamondDistance(float x, float y, float w, float h) {
  const float u = std::fabs(std::fmod(x / w + 100.5f, 1.0f) - 0.5f) * 2;
  const float v = std::fabs(std::fmod(y / h + 100.5f, 1.0f) - 0.5f) * 2;
  return u + v;
}

// Scattered small stars: a hashed lattice with one star in some of its cells.
float StarLight(float x, float y, float density, uint32_t seed) {
  const float cell = 9;
  const float cx = std::floor(x / cell), cy = std::floor(y / cell);
  const float pick = ValueNoise(cx + 0.5f, cy + 0.5f, seed);
  if (pick > density) return 0;
  const float sx = (cx + 0.2f + 0.6f * ValueNoise(cx + 0.5f, cy + 0.5f, seed + 1)) * cell;
  const float sy = (cy + 0.2f + 0.6f * ValueNoise(cx + 0.5f, cy + 0.5f, seed + 2)) * cell;
  const float d = std::hypot(x - sx, y - sy);
  return Clamp01(1.4f - d) * (0.4f + 0.6f * pick / density);
}

}  // namespace

Artwork MakeArgyleBackground() {
  return PaintBackground([](float x, float y) {
    const float w = 80, h = 110;
    const bool odd =
        std::fmod(std::floor(x / w + 0.5f) + std::floor(y / h + 0.5f) + 200, 2.0f) == 1;
    const float d =
        DiamondDistance(x - w / 2 * std::fmod(std::floor(y / h + 0.5f) + 200, 2.0f), y, w, h);
    Colour c = odd ? Colour{120, 150, 200} : Colour{170, 195, 230};
    c = MixColour(c, {230, 235, 245}, SmoothStep(0.5f, 1.0f, d) * 0.15f);
    // Thin dashed lines across the diamonds.
    const float line1 = std::fabs(std::fmod(x / w + y / h + 100.0f, 1.0f) - 0.5f);
    const float line2 = std::fabs(std::fmod(x / w - y / h + 100.0f, 1.0f) - 0.5f);
    const bool dash = std::fmod(y + 1000, 12.0f) < 7;
    if (dash && std::min(line1, line2) < 0.012f) c = {240, 240, 250};
    return c;
  });
}

Artwork MakeStarryBackground() {
  return PaintBackground([](float x, float y) {
    Colour c = MixColour({6, 8, 30}, {30, 30, 80}, y / 480);
    // The Milky Way: a soft diagonal band of noise.
    const float across = (x * 0.5f - y + 120) / 90;
    const float band = std::exp(-across * across) * FractalNoise(x / 60, y / 60, 5, 21);
    c = MixColour(c, {160, 150, 210}, Clamp01(band * 0.9f));
    c = MixColour(c, {255, 255, 240},
                  StarLight(x, y, 0.05f, 31) + StarLight(x + 3, y + 4, 0.03f, 41));
    const float moon = std::hypot(x - 130, y - 110);
    c = MixColour(c, {220, 220, 180}, Clamp01(1 - moon / 120) * 0.25f);
    const float shadow = std::hypot(x - 146, y - 100);
    if (moon < 44 && shadow > 40) c = MixColour({255, 250, 210}, {240, 225, 170}, moon / 44);
    return c;
  });
}

Artwork MakeMountainsBackground() {
  return PaintBackground([](float x, float y) {
    Colour c = Ramp3({60, 40, 110}, {220, 110, 140}, {255, 200, 150}, y / 300);
    const Colour layers[4] = {{150, 90, 150}, {110, 60, 120}, {70, 40, 90}, {35, 20, 55}};
    for (int i = 0; i < 4; ++i) {
      const float ridge = 210 + i * 60 - 70 * FractalNoise(x / (220 - i * 35), i * 3.7f, 4, 61 + i);
      if (y > ridge) c = MixColour(layers[i], {255, 190, 170}, Clamp01(0.25f - (y - ridge) / 400));
    }
    return c;
  });
}

Artwork MakeBubblesBackground() {
  Artwork art = PaintBackground([](float x, float y) {
    return MixColour({40, 160, 170}, {10, 60, 100}, (y + x * 0.3f) / 672);
  });
  ContentRandom random{std::mt19937(808)};
  for (int i = 0; i < 45; ++i) {
    const float x = RandomUnit(random) * 640, y = RandomUnit(random) * 480;
    const float r = 8 + RandomUnit(random) * 42;
    DrawSoftDisc(art, x, y, r, 2, {180, 240, 250}, 0.12f);
    DrawSoftDisc(art, x, y, r * 0.82f, r * 0.12f, {40, 140, 160}, 0.1f);
    DrawSoftDisc(art, x - r * 0.4f, y - r * 0.4f, r * 0.18f, r * 0.1f, {255, 255, 255}, 0.75f);
  }
  return art;
}

Artwork MakeStripesBackground() {
  return PaintBackground([](float x, float y) {
    const Colour colours[5] = {
        {255, 200, 210}, {255, 236, 200}, {200, 236, 220}, {200, 220, 250}, {230, 210, 250}};
    const float u = (x + y * 0.8f) / 56;
    const int i = static_cast<int>(std::floor(u)) % 5;
    const float f = u - std::floor(u);
    const Colour a = colours[i], b = colours[(i + 1) % 5];
    return MixColour(a, b, SmoothStep(0.88f, 1.0f, f));
  });
}

Artwork MakeMarbleBackground() {
  return PaintBackground([](float x, float y) {
    const float warp = FractalNoise(x / 120, y / 120, 5, 77) * 6;
    const float vein = std::fabs(std::sin(x * 0.012f + y * 0.008f + warp));
    Colour c = MixColour({246, 236, 226}, {236, 214, 210}, FractalNoise(x / 200, y / 200, 3, 78));
    return MixColour(c, {190, 120, 130}, std::pow(1 - vein, 8.0f) * 0.7f);
  });
}

Artwork MakeGalaxyBackground() {
  return PaintBackground([](float x, float y) {
    const float dx = x - 330, dy = (y - 240) * 1.4f;
    const float r = std::hypot(dx, dy) + 1;
    const float a = std::atan2(dy, dx);
    const float arms = 0.5f + 0.5f * std::cos(2 * (a - std::log(r) * 2.2f));
    const float dust = FractalNoise(x / 40, y / 40, 4, 91);
    const float glow = std::exp(-r / 140) * (0.35f + 0.65f * arms) * (0.6f + 0.6f * dust);
    Colour c = MixColour({8, 6, 24}, {30, 16, 60}, y / 480);
    c = MixColour(c, MixColour({120, 90, 230}, {255, 220, 240}, std::exp(-r / 50)),
                  Clamp01(glow * 1.3f));
    return MixColour(c, {255, 255, 255}, StarLight(x, y, 0.04f, 93));
  });
}

Artwork MakeTulipsBackground() {
  return PaintBackground([](float x, float y) {
    Colour c = MixColour({252, 244, 228}, {244, 230, 210}, y / 480);
    const float cellW = 64, cellH = 80;
    const float row = std::floor(y / cellH);
    const float shift = std::fmod(row + 100, 2.0f) * cellW / 2;
    const float cx = std::fmod(x + shift + 1000 * cellW, cellW) - cellW / 2;
    const float cy = std::fmod(y, cellH) - cellH / 2;
    // Stem and leaf, then the cup with three points on top.
    if (std::fabs(cx) < 1.5f && cy > -2 && cy < 26) c = {110, 160, 90};
    const float leaf = std::hypot((cx - 7) * 1.6f, cy - 16);
    if (leaf < 8 && cx > 1) c = {130, 180, 100};
    const float cup = std::hypot(cx, (cy + 8) * 1.1f);
    const float tips = -8 - 12 + 4 * std::fabs(std::sin(cx * kPi / 8));
    const bool red = std::fmod(std::floor((x + shift) / cellW) + row + 300, 3.0f) != 0;
    if (cup < 13 && cy > tips) c = red ? Colour{226, 80, 96} : Colour{250, 170, 60};
    return c;
  });
}

Artwork MakeCloudsBackground() {
  return PaintBackground([](float x, float y) {
    Colour c = MixColour({70, 130, 220}, {190, 220, 250}, y / 480);
    const float n = FractalNoise(x / 140, y / 70, 6, 123);
    const float cloud = SmoothStep(0.45f, 0.7f, n);
    const Colour shade = MixColour({255, 255, 255}, {200, 210, 230}, SmoothStep(0.6f, 0.8f, n));
    return MixColour(c, shade, cloud);
  });
}

Artwork MakeRainbowBackground() {
  return PaintBackground([](float x, float y) {
    const float t = (y + 36 * std::sin(x * 0.012f) + 18 * std::sin(x * 0.031f + 2)) / 480;
    const float h = std::fmod(t * 1.2f + 10, 1.0f) * 6;
    const int i = static_cast<int>(h);
    const float f = h - i;
    const Colour hues[7] = {{255, 170, 170}, {255, 215, 160}, {250, 245, 170}, {175, 235, 180},
                            {170, 210, 250}, {210, 180, 250}, {255, 170, 170}};
    return MixColour(hues[i], hues[i + 1], f);
  });
}

Artwork MakeEveningBackground() {
  Artwork art = PaintBackground([](float x, float y) {
    Colour c = Ramp3({30, 10, 40}, {90, 20, 60}, {150, 40, 70}, y / 480);
    return MixColour(c, {240, 140, 120}, Clamp01(1 - std::hypot(x - 320, y - 520) / 420) * 0.45f);
  });
  ContentRandom random{std::mt19937(1402)};
  for (int i = 0; i < 40; ++i) {
    const float x = RandomUnit(random) * 640, y = RandomUnit(random) * 480;
    const float r = 6 + RandomUnit(random) * 30;
    DrawSoftDisc(art, x, y, r, r * 0.3f, {255, 180, 200}, 0.08f + RandomUnit(random) * 0.12f);
  }
  return art;
}
