// FreeType text rendering for the generator: faces are opened once and kept for the whole run.
#include "tools/content/writers/Typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace {

struct FaceCache {
  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;
  ~FaceCache() {
    for (auto& entry : faces) FT_Done_Face(entry.second);
    if (library) FT_Done_FreeType(library);
  }
};

std::string& FontOverride() {
  static std::string path;  // empty: each face from kFontFolder
  return path;
}

FT_Face OpenFace(const char* face, int pixelSize) {
  static FaceCache cache;
  if (!cache.library && FT_Init_FreeType(&cache.library) != 0) return nullptr;
  const std::string path = FontOverride().empty() ? std::string(kFontFolder) + face : FontOverride();
  auto found = cache.faces.find(path);
  if (found == cache.faces.end()) {
    FT_Face opened = nullptr;
    if (FT_New_Face(cache.library, path.c_str(), 0, &opened) != 0) return nullptr;
    found = cache.faces.emplace(path, opened).first;
  }
  if (FT_Set_Pixel_Sizes(found->second, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
  return found->second;
}

struct PlacedGlyph {
  int left;  // pixels from the pen origin of the line
  int top;   // pixels above the baseline
  int width;
  int rows;
  std::vector<uint8_t> coverage;
};

}  // namespace

bool UseFontFile(const std::string& path) {
  FontOverride() = path;
  return path.empty() || OpenFace(kRegularFace, 20) != nullptr;
}

bool FontHasCharacter(uint32_t codePoint) {
  FT_Face face = OpenFace(kRegularFace, 20);
  return face != nullptr && FT_Get_Char_Index(face, codePoint) != 0;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(good ? cp : 0xFFFD);
    i += good ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

bool FaceExtent(const char* face, int pixelSize, int& ascender, int& descender) {
  FT_Face ft = OpenFace(face, pixelSize);
  if (!ft) return false;
  ascender = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
  descender = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
  return true;
}

bool RenderTextLine(const char* face, int pixelSize, float squeeze, const std::string& utf8,
                    TextCoverage& out) {
  out = TextCoverage{};
  FT_Face ft = OpenFace(face, pixelSize);
  if (!ft) return false;
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(squeeze * 65536.0)), 0, 0, 0x10000};
  std::vector<PlacedGlyph> placed;
  FT_Pos pen = 0;  // 26.6 pixels
  FT_UInt previous = 0;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    const FT_UInt index = FT_Get_Char_Index(ft, cp);
    if (previous && index && FT_HAS_KERNING(ft)) {
      FT_Vector kern{};
      FT_Get_Kerning(ft, previous, index, FT_KERNING_UNFITTED, &kern);
      pen += static_cast<FT_Pos>(std::lround(kern.x * squeeze));
    }
    FT_Vector delta{pen & 63, 0};
    FT_Set_Transform(ft, &matrix, &delta);
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
    const FT_GlyphSlot slot = ft->glyph;
    PlacedGlyph glyph{static_cast<int>(pen >> 6) + slot->bitmap_left,
                      slot->bitmap_top,
                      static_cast<int>(slot->bitmap.width),
                      static_cast<int>(slot->bitmap.rows),
                      {}};
    for (int y = 0; y < glyph.rows; ++y) {
      const unsigned char* row = slot->bitmap.buffer + static_cast<long>(y) * slot->bitmap.pitch;
      glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
    }
    placed.push_back(std::move(glyph));
    pen += slot->advance.x;
    previous = index;
  }
  FT_Set_Transform(ft, nullptr, nullptr);
  int ascender = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
  int descender = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
  int left = INT_MAX, right = INT_MIN;
  for (const PlacedGlyph& g : placed) {
    if (g.width == 0 || g.rows == 0) continue;
    left = std::min(left, g.left);
    right = std::max(right, g.left + g.width);
    ascender = std::max(ascender, g.top);
    descender = std::max(descender, g.rows - g.top);
  }
  if (left > right) return true;  // nothing with ink: an empty map
  out.width = right - left;
  out.height = ascender + descender;
  out.baseline = ascender;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (const PlacedGlyph& g : placed) {
    for (int y = 0; y < g.rows; ++y) {
      for (int x = 0; x < g.width; ++x) {
        uint8_t& dst = out.coverage[static_cast<size_t>(ascender - g.top + y) * out.width +
                                    (g.left - left + x)];
        dst = std::max(dst, g.coverage[static_cast<size_t>(y) * g.width + x]);
      }
    }
  }
  return true;
}
