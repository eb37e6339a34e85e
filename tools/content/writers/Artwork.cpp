// Drawing helpers for the generator's pictures: pixels, soft discs, glows, noise and shrinking.
#include "tools/content/writers/Artwork.h"

#include <algorithm>
#include <cmath>

Artwork MakeArtwork(int width, int height, Colour fill) {
  Artwork art;
  art.width = width;
  art.height = height;
  art.pixels.assign(static_cast<size_t>(width) * height, PackColour(fill));
  return art;
}

uint32_t PackColour(Colour c) {
  auto channel = [](float v) {
    const long n = std::lround(v);
    return static_cast<uint32_t>(std::clamp<long>(n, 0, 255));
  };
  return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

Colour UnpackColour(uint32_t pixel) {
  return {static_cast<float>((pixel >> 16) & 255), static_cast<float>((pixel >> 8) & 255),
          static_cast<float>(pixel & 255)};
}

Colour MixColour(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour ScaleColour(Colour c, float k) { return {c.r * k, c.g * k, c.b * k}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float v) {
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

Colour GetPixel(const Artwork& art, int x, int y) {
  if (x < 0 || y < 0 || x >= art.width || y >= art.height) return {};
  return UnpackColour(art.pixels[static_cast<size_t>(y) * art.width + x]);
}

void SetPixel(Artwork& art, int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= art.width || y >= art.height) return;
  art.pixels[static_cast<size_t>(y) * art.width + x] = PackColour(c);
}

void BlendPixel(Artwork& art, int x, int y, Colour c, float alpha) {
  if (x < 0 || y < 0 || x >= art.width || y >= art.height || alpha <= 0) return;
  SetPixel(art, x, y, MixColour(GetPixel(art, x, y), c, Clamp01(alpha)));
}

void AddPixel(Artwork& art, int x, int y, Colour c, float amount) {
  if (x < 0 || y < 0 || x >= art.width || y >= art.height || amount <= 0) return;
  const Colour old = GetPixel(art, x, y);
  SetPixel(art, x, y, {old.r + c.r * amount, old.g + c.g * amount, old.b + c.b * amount});
}

void DrawSoftDisc(Artwork& art, float cx, float cy, float radius, float soft, Colour c,
                  float alpha) {
  const float reach = radius + soft;
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
  const int x1 = std::min(art.width - 1, static_cast<int>(std::ceil(cx + reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - reach)));
  const int y1 = std::min(art.height - 1, static_cast<int>(std::ceil(cy + reach)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const float cover = soft > 0 ? Clamp01((reach - d) / soft) : (d <= radius ? 1.0f : 0.0f);
      if (cover > 0) BlendPixel(art, x, y, c, cover * alpha);
    }
  }
}

void AddGlow(Artwork& art, float cx, float cy, float radius, float power, Colour c, float amount) {
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
  const int x1 = std::min(art.width - 1, static_cast<int>(std::ceil(cx + radius)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
  const int y1 = std::min(art.height - 1, static_cast<int>(std::ceil(cy + radius)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d >= radius) continue;
      AddPixel(art, x, y, c, amount * std::pow(1 - d / radius, power));
    }
  }
}

void CrushNearBlack(Artwork& art, int threshold) {
  for (uint32_t& p : art.pixels) {
    const int top = std::max({(p >> 16) & 255u, (p >> 8) & 255u, p & 255u});
    if (top < threshold) p = 0;
  }
}

float RandomUnit(ContentRandom& random) {
  return static_cast<float>(random.engine() >> 8) * (1.0f / 16777216.0f);
}

int RandomBelowOrEqual(ContentRandom& random, int n) {
  return static_cast<int>(random.engine() % static_cast<uint32_t>(n + 1));
}

namespace {

float LatticeValue(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFF) / 16777215.0f;
}

}  // namespace

float ValueNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float top = LatticeValue(ix, iy, seed) +
                    (LatticeValue(ix + 1, iy, seed) - LatticeValue(ix, iy, seed)) * tx;
  const float bottom = LatticeValue(ix, iy + 1, seed) +
                       (LatticeValue(ix + 1, iy + 1, seed) - LatticeValue(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, int octaves, uint32_t seed) {
  float sum = 0;
  float weight = 0.5f;
  float total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
    total += weight;
    x *= 2.03f;
    y *= 2.03f;
    weight *= 0.5f;
  }
  return sum / total;
}

Artwork ShrinkToFit(const Artwork& art, int maxWidth, int maxHeight) {
  if (art.width <= 0 || art.height <= 0) return art;
  const double scale = std::min({1.0, static_cast<double>(maxWidth) / art.width,
                                 static_cast<double>(maxHeight) / art.height});
  const int w = std::max(1, static_cast<int>(art.width * scale));
  const int h = std::max(1, static_cast<int>(art.height * scale));
  Artwork out = MakeArtwork(w, h, {});
  for (int y = 0; y < h; ++y) {
    const int sy0 = y * art.height / h;
    const int sy1 = std::max(sy0 + 1, (y + 1) * art.height / h);
    for (int x = 0; x < w; ++x) {
      const int sx0 = x * art.width / w;
      const int sx1 = std::max(sx0 + 1, (x + 1) * art.width / w);
      float r = 0, g = 0, b = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const Colour c = GetPixel(art, sx, sy);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      const float n = static_cast<float>((sy1 - sy0) * (sx1 - sx0));
      SetPixel(out, x, y, {r / n, g / n, b / n});
    }
  }
  return out;
}
