// The eight star pictures: sparkles, stars, a ring of light, a heart and a snowflake, each on pure black.
#include <algorithm>
#include <cmath>

#include "tools/content/defaultshow/ShowPictures.h"

namespace {

constexpr int kSize = 64;
constexpr float kPi = 3.14159265f;
constexpr float kCentre = kSize / 2.0f;

// The bursts blend their stars over the frame and leave out only exact black, so every pixel of a star
// that is not black is drawn as it is: a dim pixel would darken a light background into grime. The
// stars are therefore drawn with hard edges, each pixel either black or a light colour, and kept
// slender (thin rays, small cores), so that eighteen of them in a ring leave the letters beneath
// readable.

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

// Inside one of `rays` thin beams through the centre, each `length` long and `width` wide at the
// centre, tapering to a point.
bool InsideRays(float x, float y, int rays, float turn, float length, float width) {
  const float r = std::hypot(x, y);
  if (r >= length) return false;
  const float sector = 2 * kPi / static_cast<float>(rays);
  float off = std::fmod(std::atan2(y, x) + turn + 100 * sector, sector);
  off = std::min(off, sector - off);
  return r * std::sin(off) < 0.5f * width * (1 - r / length);
}

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = Clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

bool InsideSnowflake(float px, float py) {
  float d = 100;
  for (int arm = 0; arm < 6; ++arm) {
    const float a = arm * kPi / 3 + kPi / 2;
    const float cx = std::cos(a), cy = std::sin(a);
    d = std::min(d, SegmentDistance(px, py, 0, 0, 24 * cx, 24 * cy));
    for (float along : {11.0f, 17.0f}) {
      const float len = along < 14 ? 7.0f : 5.0f;
      for (float side : {-1.0f, 1.0f}) {
        const float b = a + side * kPi / 4;
        d = std::min(d, SegmentDistance(px, py, along * cx, along * cy, along * cx + len * std::cos(b),
                                        along * cy + len * std::sin(b)));
      }
    }
  }
  return d < 1.1f || std::hypot(px, py) < 3.5f;
}

bool InsideHeart(float px, float py) {
  const float hx = px / 13.0f, hy = -(py + 1) / 13.0f;  // heart curve, y up
  const float a = hx * hx + hy * hy - 1;
  return a * a * a - hx * hx * hy * hy * hy <= 0;
}

// One star picture: the shape, sampled 4 x 4 per pixel, is lit where at least half the samples fall
// inside it; its colour runs from white at the centre to the tint at `whiteRadius` and beyond.
template <typename Inside>
Artwork Light(Inside inside, Colour tint, float whiteRadius) {
  Artwork art = MakeArtwork(kSize, kSize, {});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4 - kCentre, y + (sy + 0.5f) / 4 - kCentre)) ++hits;
      if (hits < 8) continue;
      const float r = std::hypot(x + 0.5f - kCentre, y + 0.5f - kCentre);
      SetPixel(art, x, y, MixColour({255, 255, 255}, tint, SmoothStep(0.3f * whiteRadius, whiteRadius, r)));
    }
  }
  return art;
}

}  // namespace

Artwork MakeStarPicture(int n) {
  auto sparkle = [](int rays, float turn, float length, float width, float core, bool shortDiagonals) {
    return [=](float x, float y) {
      return std::hypot(x, y) < core || InsideRays(x, y, rays, turn, length, width) ||
             (shortDiagonals && InsideRays(x, y, rays, turn + kPi / 4, length / 2, width * 0.75f));
    };
  };
  auto star = [](float radius, float inner) {
    return [=](float x, float y) { return InsideStar(x / radius, y / radius, 5, inner, kPi / 2); };
  };
  switch (n) {
    case 0:  // sky-blue four-ray sparkle
      return Light(sparkle(4, 0, 29, 6.5f, 4.5f, false), {120, 196, 255}, 18);
    case 1:  // small golden star
      return Light(star(16, 0.46f), {255, 190, 30}, 15);
    case 2:  // pink six-ray sparkle
      return Light(sparkle(6, kPi / 6, 25, 5.5f, 4.0f, false), {255, 120, 200}, 16);
    case 3:  // a peach light with a ring about it
      return Light(
          [](float x, float y) {
            const float r = std::hypot(x, y);
            return r < 7.5f || (r > 13.0f && r < 15.5f);
          },
          {255, 160, 100}, 16);
    case 4:  // golden eight-ray sparkle
      return Light(sparkle(4, kPi / 4, 29, 6.0f, 4.5f, true), {255, 206, 70}, 18);
    case 5:  // a little rose-red heart
      return Light(InsideHeart, {255, 80, 130}, 15);
    case 6:  // an ice-blue snowflake
      return Light(InsideSnowflake, {150, 206, 255}, 22);
    default:  // small lilac star
      return Light(star(16, 0.5f), {200, 140, 255}, 15);
  }
}
