// Glyph pictures: FreeType coverage, a hard-edged dark outline grown around it, a warm gradient
// fill.
#include "tools/content/writers/GlyphPictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "show/Catalogue.h"
#include "platform/files/CodePage1251.h"
#include "tools/content/writers/Typeface.h"

namespace {

constexpr int kPixelSize = 60;          // pixels per em: capitals stand 44 pixels tall
constexpr float kOutlineRadius = 2.5f;  // pixels the outline reaches beyond the letter's ink
constexpr int kOutlineReach = 3;        // whole pixels the outline may reach
constexpr int kMaxInkWidth = kGlyphPictureWidth - 2 * kOutlineReach - 2;  // 1-pixel key margins

const Colour kOutline{52, 14, 36};
const Colour kGold{255, 222, 96};
const Colour kRose{236, 84, 124};

// The glyph's coverage, squeezed sideways only as far as the slot needs.
bool RenderGlyph(uint32_t character, TextCoverage& out) {
  const std::string text = character == 0 ? std::string() : Utf8Of(character);
  if (text.empty() || !RenderTextLine(kCondensedBoldFace, kPixelSize, 1.0f, text, out))
    return false;
  if (out.width > kMaxInkWidth) {
    const float squeeze = static_cast<float>(kMaxInkWidth) / static_cast<float>(out.width + 1);
    if (!RenderTextLine(kCondensedBoldFace, kPixelSize, squeeze, text, out)) return false;
  }
  return out.width > 0 && out.width <= kMaxInkWidth;
}

// Rows of ink above and below the baseline over the whole glyph set, so all glyphs share them.
struct GlyphRows {
  int above = 0;  // rows above the baseline row (the baseline row itself counted below)
  int below = 0;
  bool ready = false;
};

// The rows shared by the characters of set (UTF-8), in the font in use.
const GlyphRows& SharedRows(const std::string& set) {
  static std::map<std::string, GlyphRows> cache;
  GlyphRows& rows = cache[FontInUse() + '\n' + set];
  if (rows.ready) return rows;
  for (const uint32_t c : DecodeUtf8(set)) {
    TextCoverage t;
    if (!RenderGlyph(c, t)) continue;
    for (int y = 0; y < t.height; ++y) {
      for (int x = 0; x < t.width; ++x) {
        if (t.coverage[static_cast<size_t>(y) * t.width + x] == 0) continue;
        rows.above = std::max(rows.above, t.baseline - y);
        rows.below = std::max(rows.below, y - t.baseline + 1);
      }
    }
  }
  rows.ready = true;
  return rows;
}

std::string Cp1251SetToUtf8(const std::string& bytes) {
  std::string utf8;
  for (const char c : bytes) utf8 += Cp1251ToUtf8(static_cast<unsigned char>(c));
  return utf8;
}

int PictureHeight(const GlyphRows& rows) { return rows.above + rows.below + 2 * (kOutlineReach + 1); }

}  // namespace

bool MakeGlyphPicture(unsigned char code, Artwork& out) { return MakeGlyphPicture(code, out, glyphChars); }

bool MakeGlyphPicture(unsigned char code, Artwork& out, const std::string& rowSet) {
  const uint32_t character = Cp1251ToUnicode(code);
  return character != 0 && MakeGlyphPictureOf(character, out, Cp1251SetToUtf8(rowSet));
}

Artwork MakeBlankGlyphPicture() {
  return MakeArtwork(kGlyphPictureWidth, PictureHeight(SharedRows(Cp1251SetToUtf8(glyphChars))),
                     UnpackColour(kGlyphKey));
}

bool MakeGlyphPictureOf(uint32_t character, Artwork& out, const std::string& rowSet) {
  TextCoverage t;
  if (!RenderGlyph(character, t)) return false;
  const GlyphRows& rows = SharedRows(rowSet);
  const int margin = kOutlineReach + 1;
  const int height = PictureHeight(rows);
  const int baselineRow = margin + rows.above;
  const int left = (kGlyphPictureWidth - t.width) / 2;
  const int top = baselineRow - t.baseline;
  // Coverage placed in the picture; 0 where there is no ink.
  std::vector<float> ink(static_cast<size_t>(kGlyphPictureWidth) * height, 0.0f);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const int py = top + y;
      if (py < 0 || py >= height) continue;
      ink[static_cast<size_t>(py) * kGlyphPictureWidth + left + x] =
          t.coverage[static_cast<size_t>(y) * t.width + x] / 255.0f;
    }
  }
  out = MakeArtwork(kGlyphPictureWidth, height, UnpackColour(kGlyphKey));
  const float capTop = static_cast<float>(baselineRow - 44);
  const float bottom = static_cast<float>(baselineRow + rows.below);
  for (int y = 0; y < height; ++y) {
    const float t01 = SmoothStep(capTop, bottom, static_cast<float>(y));
    const Colour fill = MixColour(kGold, kRose, t01);
    for (int x = 0; x < kGlyphPictureWidth; ++x) {
      // The outline: every pixel within the radius of any inked pixel is opaque, so the picture's
      // edge against the key is hard and only the fill blends into the outline.
      bool covered = false;
      for (int dy = -kOutlineReach; dy <= kOutlineReach && !covered; ++dy) {
        for (int dx = -kOutlineReach; dx <= kOutlineReach && !covered; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= kGlyphPictureWidth || sy >= height) continue;
          if (static_cast<float>(dx * dx + dy * dy) > kOutlineRadius * kOutlineRadius) continue;
          covered = ink[static_cast<size_t>(sy) * kGlyphPictureWidth + sx] > 0.0f;
        }
      }
      if (covered) {
        SetPixel(out, x, y,
                 MixColour(kOutline, fill, ink[static_cast<size_t>(y) * kGlyphPictureWidth + x]));
      }
    }
  }
  return true;
}
