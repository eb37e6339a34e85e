// The generator's picture record and the small drawing helpers every piece of artwork shares.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

// A picture being made: 0x00RRGGBB pixels, rows top to bottom.
struct Artwork {
  int width = 0;                 // pixels
  int height = 0;                // pixels
  std::vector<uint32_t> pixels;  // width * height, row after row from the top
};

// A colour while it is being computed: channels 0..255 as floats.
struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
};

// The generator's own fixed-seed random source: the engine's output is fixed by the standard, and
// the scaling below is ours, so every build makes the same pictures.
struct ContentRandom {
  std::mt19937 engine;  // seeded by the caller
};

Artwork MakeArtwork(int width, int height, Colour fill);
uint32_t PackColour(Colour c);  // rounds and clamps each channel to 0..255
Colour UnpackColour(uint32_t pixel);
Colour MixColour(Colour a, Colour b, float t);  // a at t = 0, b at t = 1
Colour ScaleColour(Colour c, float k);
float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

// Pixel access; positions outside the picture are ignored (Get answers black).
Colour GetPixel(const Artwork& art, int x, int y);
void SetPixel(Artwork& art, int x, int y, Colour c);
// Mixes c over the pixel with opacity alpha (0..1).
void BlendPixel(Artwork& art, int x, int y, Colour c, float alpha);
// Adds c * amount to the pixel, clamped (light).
void AddPixel(Artwork& art, int x, int y, Colour c, float amount);

// A disc at (cx, cy) with an edge that fades over `soft` pixels, mixed in with peak opacity alpha.
void DrawSoftDisc(Artwork& art, float cx, float cy, float radius, float soft, Colour c,
                  float alpha);
// A glow: light added with a falloff (1 - d / radius)^power.
void AddGlow(Artwork& art, float cx, float cy, float radius, float power, Colour c, float amount);
// Every pixel whose brightest channel is below `threshold` becomes exact black, so black-keyed
// pictures keep no dark fringe that would show as grime.
void CrushNearBlack(Artwork& art, int threshold);

// Uniform float in [0, 1) and integer in [0, n] from the generator's own scaling.
float RandomUnit(ContentRandom& random);
int RandomBelowOrEqual(ContentRandom& random, int n);

// Smooth value noise in 0..1 on an integer lattice, and a sum of octaves of it.
float ValueNoise(float x, float y, uint32_t seed);
float FractalNoise(float x, float y, int octaves, uint32_t seed);

// A box-filtered copy scaled to fit within maxWidth x maxHeight, aspect kept (never enlarged).
Artwork ShrinkToFit(const Artwork& art, int maxWidth, int maxHeight);
