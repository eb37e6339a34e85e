// FreeType text rendering for the generator: faces are opened once and kept for the whole run.
#include "tools/content/writers/Typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "platform/files/CodePage1251.h"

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

FT_Face OpenFaceFile(const std::string& path, int pixelSize) {
  static FaceCache cache;
  if (!cache.library && FT_Init_FreeType(&cache.library) != 0) return nullptr;
  auto found = cache.faces.find(path);
  if (found == cache.faces.end()) {
    FT_Face opened = nullptr;
    if (FT_New_Face(cache.library, path.c_str(), 0, &opened) != 0) return nullptr;
    found = cache.faces.emplace(path, opened).first;
  }
  if (FT_Set_Pixel_Sizes(found->second, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
  return found->second;
}

// The face text is set in: the author's font file when one is in use, else DejaVu's.
FT_Face OpenFace(const char* face, int pixelSize) {
  return OpenFaceFile(FontOverride().empty() ? std::string(kFontFolder) + face : FontOverride(), pixelSize);
}

// DejaVu's face of that name, which draws what the author's font lacks; the same face as
// OpenFace's when no font file is in use.
FT_Face OpenFallbackFace(const char* face, int pixelSize) {
  return OpenFaceFile(std::string(kFontFolder) + face, pixelSize);
}

// The face that draws cp: the font in use when it has it, else the fallback when that has it;
// nullptr when neither does.
FT_Face FaceFor(FT_Face primary, FT_Face fallback, uint32_t cp, FT_UInt& index) {
  index = FT_Get_Char_Index(primary, cp);
  if (index != 0) return primary;
  if (fallback != nullptr && fallback != primary) {
    index = FT_Get_Char_Index(fallback, cp);
    if (index != 0) return fallback;
  }
  return nullptr;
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

const std::string& FontInUse() { return FontOverride(); }

bool CanDrawCharacter(const char* face, uint32_t codePoint) {
  FT_Face primary = OpenFace(face, 20);
  if (primary == nullptr) return false;
  FT_UInt index = 0;
  return FaceFor(primary, OpenFallbackFace(face, 20), codePoint, index) != nullptr;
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
  FT_Face fallback = FontOverride().empty() ? ft : OpenFallbackFace(face, pixelSize);
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(squeeze * 65536.0)), 0, 0, 0x10000};
  std::vector<PlacedGlyph> placed;
  FT_Pos pen = 0;  // 26.6 pixels
  FT_UInt previous = 0;
  FT_Face previousFace = nullptr;
  bool fellBack = false;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    FT_UInt index = 0;
    FT_Face used = FaceFor(ft, fallback, cp, index);
    if (used == nullptr) used = ft;  // the font's own stand-in box, index 0
    fellBack = fellBack || used != ft;
    if (previous && index && used == previousFace && FT_HAS_KERNING(used)) {
      FT_Vector kern{};
      FT_Get_Kerning(used, previous, index, FT_KERNING_UNFITTED, &kern);
      pen += static_cast<FT_Pos>(std::lround(kern.x * squeeze));
    }
    FT_Vector delta{pen & 63, 0};
    FT_Set_Transform(used, &matrix, &delta);
    const FT_Error loaded = FT_Load_Glyph(used, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING);
    FT_Set_Transform(used, nullptr, nullptr);
    if (loaded != 0) continue;
    const FT_GlyphSlot slot = used->glyph;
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
    previousFace = used;
  }
  int ascender = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
  int descender = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
  if (fellBack) {
    ascender = std::max(ascender, static_cast<int>((fallback->size->metrics.ascender + 63) >> 6));
    descender = std::max(descender, static_cast<int>((-fallback->size->metrics.descender + 63) >> 6));
  }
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
