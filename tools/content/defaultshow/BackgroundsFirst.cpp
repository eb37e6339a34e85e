// Backgrounds of the first half of the slideshow: sunset, plasma, bokeh, meadow, aurora, waves,
// mosaic, ripples, snow, hearts and sunburst.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/content/defaultshow/BackgroundPaint.h"

namespace {

constexpr float kPi = kBackgroundPi;

// The heart curve's inside test, about 2 units wide, y up.
bool InsideHeart(float x, float y) {
  const float a = x * x + y * y - 1;
  return a * a * a - x * x * y * y * y <= 0;
}

}  // namespace

Artwork MakeSunsetBackground() {
  constexpr float kHorizon = 320;
  return PaintBackground([](float x, float y) {
    const float sun = std::hypot(x - 320, (y - kHorizon) * 1.1f);
    if (y < kHorizon) {
      Colour sky = Ramp3({58, 28, 96}, {214, 86, 96}, {255, 186, 92}, y / kHorizon);
      sky = MixColour(sky, {255, 236, 170}, Clamp01(1 - sun / 220) * 0.7f);
      if (sun < 58) sky = MixColour(sky, {255, 248, 214}, SmoothStep(58, 54, sun));
      return sky;
    }
    // The sea: darker with depth, a path of light under the sun.
    const float depth = (y - kHorizon) / (480 - kHorizon);
    Colour sea = MixColour({150, 70, 90}, {30, 20, 60}, std::sqrt(depth));
    const float path = std::exp(-std::pow((x - 320) / (40 + 160 * depth), 2.0f));
    const float glint = 0.5f + 0.5f * std::sin(y * 0.9f + std::sin(x * 0.05f) * 3);
    return MixColour(sea, {255, 200, 130}, path * glint * 0.6f);
  });
}

Artwork MakePlasmaBackground() {
  return PaintBackground([](float x, float y) {
    const float v = std::sin(x * 0.011f) + std::sin((y * 0.9f + x * 0.4f) * 0.013f) +
                    std::sin(std::hypot(x - 420, y - 200) * 0.017f) +
                    std::sin(std::hypot(x - 120, y - 380) * 0.012f);
    const float t = 0.5f + 0.5f * std::sin(v * kPi * 0.5f);
    return Ramp3({150, 120, 210}, {245, 170, 200}, {150, 210, 240}, t);
  });
}

Artwork MakeBokehBackground() {
  Artwork art = PaintBackground([](float x, float y) {
    return MixColour({16, 18, 52}, {70, 24, 72}, (x + y) / 1120.0f);
  });
  ContentRandom random{std::mt19937(1701)};
  const Colour lights[] = {
      {255, 190, 90}, {255, 120, 150}, {140, 200, 255}, {255, 230, 160}, {200, 140, 255}};
  for (int i = 0; i < 70; ++i) {
    const float x = RandomUnit(random) * 680 - 20, y = RandomUnit(random) * 520 - 20;
    const float radius = 10 + RandomUnit(random) * RandomUnit(random) * 55;
    const Colour c = lights[RandomBelowOrEqual(random, 4)];
    DrawSoftDisc(art, x, y, radius, 3 + radius * 0.08f, c, 0.18f + RandomUnit(random) * 0.3f);
    DrawSoftDisc(art, x, y, radius * 0.85f, radius * 0.2f, c, 0.08f);
  }
  return art;
}

Artwork MakeMeadowBackground() {
  Artwork art = PaintBackground([](float x, float y) {
    const float far = 300 + 22 * std::sin(x * 0.008f + 1) + 10 * std::sin(x * 0.021f);
    const float near = 360 + 30 * std::sin(x * 0.006f + 3) + 8 * std::sin(x * 0.03f);
    if (y >= near) return MixColour({96, 180, 70}, {40, 120, 40}, (y - near) / 160);
    if (y >= far) return MixColour({130, 190, 110}, {90, 160, 90}, (y - far) / 80);
    Colour sky = MixColour({110, 170, 240}, {200, 230, 250}, y / 320);
    const float cloud = FractalNoise(x / 90, y / 40, 4, 7);
    return MixColour(sky, {255, 255, 255}, SmoothStep(0.55f, 0.75f, cloud) * 0.8f);
  });
  ContentRandom random{std::mt19937(2024)};
  const Colour petals[] = {
      {255, 110, 150}, {255, 240, 120}, {250, 250, 255}, {190, 130, 255}, {255, 150, 80}};
  for (int i = 0; i < 260; ++i) {
    const float y = 320 + RandomUnit(random) * RandomUnit(random) * 170 + RandomUnit(random) * 20;
    const float x = RandomUnit(random) * 640;
    const float size = 2 + (y - 310) / 170 * 7;
    const Colour c = petals[RandomBelowOrEqual(random, 4)];
    for (int p = 0; p < 5; ++p) {
      const float a = p * 2 * kPi / 5 + static_cast<float>(i);
      DrawSoftDisc(art, x + std::cos(a) * size, y + std::sin(a) * size * 0.7f, size * 0.75f, 1.0f,
                   c, 0.95f);
    }
    DrawSoftDisc(art, x, y, size * 0.5f, 1.0f, {255, 200, 40}, 1.0f);
  }
  return art;
}

Artwork MakeAuroraBackground() {
  return PaintBackground([](float x, float y) {
    Colour sky = MixColour({4, 14, 34}, {14, 40, 60}, y / 480);
    const float band = 170 + 60 * std::sin(x * 0.009f) + 25 * std::sin(x * 0.023f + 1.3f);
    const float d = y - band;
    const float curtain = 0.55f + 0.45f * std::sin(x * 0.07f + std::sin(x * 0.013f) * 4);
    float light = (d < 0 ? std::exp(-d * d / 5000) : std::exp(-d * d / 500)) * curtain;
    light *= 0.6f + 0.4f * FractalNoise(x / 30, y / 120, 3, 11);
    sky = MixColour(sky, Ramp3({60, 255, 160}, {80, 200, 200}, {190, 90, 230}, -d / 160 + 0.2f),
                    Clamp01(light));
    const float star = ValueNoise(x * 0.9f, y * 0.9f, 5);
    if (star > 0.985f && y < 400) sky = MixColour(sky, {255, 255, 255}, (star - 0.985f) * 50);
    const float hill = 420 + 18 * std::sin(x * 0.01f) + 12 * std::sin(x * 0.033f);
    if (y > hill) sky = {6, 10, 16};
    return sky;
  });
}

Artwork MakeWavesBackground() {
  return PaintBackground([](float x, float y) {
    Colour c = MixColour({255, 214, 170}, {190, 230, 250}, y / 160);
    for (int band = 0; band < 7; ++band) {
      const float top = 150 + band * 48 + 14 * std::sin(x * (0.012f + band * 0.002f) + band * 1.7f);
      if (y < top) break;
      const float depth = band / 6.0f;
      c = MixColour({90, 200, 220}, {20, 60, 130}, depth);
      const float crest = std::exp(-(y - top) / 4);
      c = MixColour(c, {235, 250, 255}, crest * 0.7f);
    }
    return c;
  });
}

Artwork MakeMosaicBackground() {
  // Flat tiles around fixed points, grout between them: a few dozen exact colours, so the picture
  // is saved as an 8-bit palette BMP without loss.
  ContentRandom random{std::mt19937(555)};
  struct Seed {
    float x, y;
    int colour;
  };
  std::vector<Seed> seeds;
  for (int i = 0; i < 110; ++i) {
    seeds.push_back(
        {RandomUnit(random) * 640, RandomUnit(random) * 480, RandomBelowOrEqual(random, 11)});
  }
  const Colour palette[12] = {{240, 180, 120}, {230, 140, 110}, {250, 210, 150}, {200, 120, 140},
                              {170, 110, 160}, {120, 140, 190}, {110, 170, 180}, {150, 190, 140},
                              {245, 225, 190}, {220, 160, 90},  {190, 90, 100},  {140, 170, 220}};
  return PaintBackground([&](float x, float y) {
    float best = 1e9f, second = 1e9f;
    int colour = 0;
    for (const Seed& s : seeds) {
      const float d = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);  // squared until the end
      if (d < best) {
        second = best;
        best = d;
        colour = s.colour;
      } else if (d < second) {
        second = d;
      }
    }
    if (std::sqrt(second) - std::sqrt(best) < 3) return Colour{70, 50, 60};
    return palette[colour];
  });
}

Artwork MakeRipplesBackground() {
  return PaintBackground([](float x, float y) {
    const float a = std::sin(std::hypot(x - 200, y - 170) * 0.06f);
    const float b = std::sin(std::hypot(x - 470, y - 330) * 0.05f);
    const float t = 0.5f + 0.25f * (a + b);
    return Ramp3({170, 225, 205}, {250, 235, 215}, {250, 185, 165}, t * 0.8f + y / 480 * 0.2f);
  });
}

Artwork MakeSnowBackground() {
  Artwork art = PaintBackground([](float x, float y) {
    Colour c = MixColour({10, 20, 60}, {60, 80, 140}, y / 480);
    const float moon = std::hypot(x - 500, y - 100);
    c = MixColour(c, {200, 210, 240}, Clamp01(1 - moon / 160) * 0.35f);
    if (moon < 38)
      c = MixColour({245, 245, 230}, {215, 215, 205}, FractalNoise(x / 10, y / 10, 3, 3));
    const float hill = 380 + 30 * std::sin(x * 0.007f + 0.5f) + 12 * std::sin(x * 0.02f);
    if (y > hill)
      c = MixColour({220, 230, 250}, {150, 170, 210}, (y - hill) / 100 + (x / 640) * 0.2f);
    return c;
  });
  ContentRandom random{std::mt19937(1225)};
  for (int i = 0; i < 240; ++i) {
    const float x = RandomUnit(random) * 640, y = RandomUnit(random) * 480;
    const float r = 0.8f + RandomUnit(random) * RandomUnit(random) * 3.2f;
    DrawSoftDisc(art, x, y, r, 1.0f, {255, 255, 255}, 0.5f + RandomUnit(random) * 0.5f);
  }
  return art;
}

Artwork MakeHeartsBackground() {
  return PaintBackground([](float x, float y) {
    Colour c = MixColour({255, 214, 226}, {246, 170, 196}, y / 480);
    // A tilted grid of hearts, every other row shifted.
    const float cell = 80;
    const float row = std::floor(y / cell);
    const float shift = std::fmod(row, 2.0f) * cell / 2;
    const float cx = std::fmod(x + shift, cell) - cell / 2, cy = std::fmod(y, cell) - cell / 2;
    if (InsideHeart(cx / 20, -(cy + 2) / 20)) {
      const bool deep = std::fmod(std::floor((x + shift) / cell) + row, 3.0f) == 0;
      c = deep ? Colour{232, 96, 140} : Colour{255, 240, 245};
    }
    return c;
  });
}

Artwork MakeSunburstBackground() {
  return PaintBackground([](float x, float y) {
    const float dx = x - 320, dy = y - 260;
    const float a = std::atan2(dy, dx), r = std::hypot(dx, dy);
    const float rays = 0.5f + 0.5f * std::cos(a * 18);
    Colour c = MixColour({250, 150, 40}, {255, 200, 80}, SmoothStep(0.3f, 0.7f, rays));
    c = MixColour(c, {255, 248, 210}, Clamp01(1 - r / 180));
    return MixColour(c, {200, 80, 40}, Clamp01((r - 250) / 250) * 0.6f);
  });
}
