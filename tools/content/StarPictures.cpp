// The eight star pictures: sparkles, stars, an orb, a heart and a snowflake, each on pure black.
#include <algorithm>
#include <cmath>

#include "tools/content/ShowPictures.h"

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;
constexpr float kCentre = kSize / 2.0f;

// Light of rays: `rays` thin beams through the centre, each fading with distance.
float RayLight(float x, float y, int rays, float turn, float length, float thickness) {
  const float r = std::hypot(x, y);
  const float angle = std::atan2(y, x) + turn;
  const float sector = 2 * kPi / static_cast<float>(rays);
  float off = std::fmod(angle + 100 * sector, sector);
  off = std::min(off, sector - off);
  const float across = r * std::sin(off);
  const float fade = Clamp01(1 - r / length);
  return fade * fade * std::exp(-(across * across) / (thickness * thickness));
}

// Inside test of a pointed star with `points` tips, outer radius 1 and inner radius `inner`.
bool InsideStar(float x, float y, int points, float inner, float turn) {
  const float r = std::hypot(x, y);
  const float sector = 2 * kPi / static_cast<float>(points);
  const float v = std::fmod(std::atan2(y, x) + turn + 100 * sector, sector);
  const float a = sector / 2 - std::fabs(v - sector / 2);
  // Folded onto the edge from a tip (1, 0) to the notch beside it; inside is the origin's side.
  const float bx = inner * std::cos(sector / 2), by = inner * std::sin(sector / 2);
  const float px = r * std::cos(a), py = r * std::sin(a);
  return (bx - 1) * py - by * (px - 1) >= 0;
}

// Coverage of a shape by 4 x 4 samples per pixel.
template <typename Inside>
float Coverage(int x, int y, Inside inside) {
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      if (inside(x + (sx + 0.5f) / 4 - kCentre, y + (sy + 0.5f) / 4 - kCentre)) ++hits;
    }
  }
  return hits / 16.0f;
}

Artwork Sparkle(int rays, float turn, Colour tint, float coreRadius, bool shortDiagonals) {
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = x + 0.5f - kCentre, dy = y + 0.5f - kCentre;
      float light = RayLight(dx, dy, rays, turn, 31, 1.6f);
      if (shortDiagonals)
        light = std::max(light, 0.7f * RayLight(dx, dy, rays, turn + kPi / 4, 18, 1.3f));
      const float r = std::hypot(dx, dy);
      light = std::max(light, std::exp(-(r * r) / (coreRadius * coreRadius)));
      light += 0.25f * std::exp(-r / 9);
      const Colour c = MixColour(tint, {255, 255, 255}, Clamp01(light * light));
      SetPixel(art, x, y, ScaleColour(c, Clamp01(light)));
    }
  }
  return art;
}

Artwork FilledStar(int points, float inner, Colour edge, Colour middle) {
  Artwork art = MakeArtwork(kSize, kSize, {});
  const float radius = 28;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = x + 0.5f - kCentre, dy = y + 0.5f - kCentre;
      const float cover = Coverage(x, y, [&](float px, float py) {
        return InsideStar(px / radius, py / radius, points, inner, kPi / 2);
      });
      const float r = std::hypot(dx, dy) / radius;
      const Colour body = MixColour(middle, edge, Clamp01(r * 1.2f));
      const float glow = 0.45f * std::exp(-r * 3.0f);
      Colour c = ScaleColour(MixColour({}, body, cover), 1.0f);
      c = {c.r + 255 * glow, c.g + 240 * glow, c.b + 200 * glow};
      SetPixel(art, x, y, c);
    }
  }
  return art;
}

Artwork Orb() {
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float r = std::hypot(x + 0.5f - kCentre, y + 0.5f - kCentre);
      const float core = std::exp(-(r * r) / 90.0f);
      const float ring = std::exp(-((r - 22) * (r - 22)) / 6.0f) * 0.7f;
      const float halo = Clamp01(1 - r / 30) * 0.35f;
      SetPixel(
          art, x, y,
          {255 * Clamp01(core + ring + halo), 170 * Clamp01(core + ring * 0.6f + halo) + 80 * core,
           215 * Clamp01(core + ring + halo)});
    }
  }
  return art;
}

Artwork Heart() {
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float cover = Coverage(x, y, [](float px, float py) {
        const float hx = px / 24.0f, hy = -(py + 2) / 24.0f;  // heart curve, y up
        const float a = hx * hx + hy * hy - 1;
        return a * a * a - hx * hx * hy * hy * hy <= 0;
      });
      const float dx = x + 0.5f - kCentre + 7, dy = y + 0.5f - kCentre + 8;
      const float shine = std::exp(-(dx * dx + dy * dy) / 60.0f);
      const Colour body = MixColour({225, 30, 70}, {255, 190, 210}, shine);
      SetPixel(art, x, y, ScaleColour(body, cover));
    }
  }
  return art;
}

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

Artwork Snowflake() {
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f - kCentre, py = y + 0.5f - kCentre;
      float d = 100;
      for (int arm = 0; arm < 6; ++arm) {
        const float a = arm * kPi / 3 + kPi / 2;
        const float cx = std::cos(a), cy = std::sin(a);
        d = std::min(d, SegmentDistance(px, py, 0, 0, 27 * cx, 27 * cy));
        for (float along : {12.0f, 19.0f}) {
          const float len = along < 15 ? 8.0f : 6.0f;
          for (float side : {-1.0f, 1.0f}) {
            const float b = a + side * kPi / 4;
            d = std::min(
                d, SegmentDistance(px, py, along * cx, along * cy, along * cx + len * std::cos(b),
                                   along * cy + len * std::sin(b)));
          }
        }
      }
      const float line = Clamp01(1.9f - d);
      const float glow = 0.3f * std::exp(-std::hypot(px, py) / 8);
      const Colour c = MixColour({120, 190, 255}, {255, 255, 255}, Clamp01(line * 0.8f + glow));
      SetPixel(art, x, y, ScaleColour(c, Clamp01(line + glow)));
    }
  }
  return art;
}

}  // namespace

Artwork MakeStarPicture(int n) {
  Artwork art;
  switch (n) {
    case 0:
      art = Sparkle(4, 0, {150, 200, 255}, 3.5f, false);
      break;
    case 1:
      art = FilledStar(5, 0.45f, {255, 150, 20}, {255, 240, 140});
      break;
    case 2:
      art = Sparkle(6, kPi / 6, {110, 240, 255}, 3.0f, false);
      break;
    case 3:
      art = Orb();
      break;
    case 4:
      art = Sparkle(4, kPi / 4, {255, 220, 120}, 4.0f, true);
      break;
    case 5:
      art = Heart();
      break;
    case 6:
      art = Snowflake();
      break;
    default:
      art = FilledStar(5, 0.5f, {150, 60, 230}, {245, 200, 255});
      break;
  }
  // The quads leave out black only: faint light near black would show as dark grime.
  CrushNearBlack(art, 20);
  return art;
}
