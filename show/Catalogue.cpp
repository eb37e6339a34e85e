// The resource catalogue: file names, numbers, load modes and transparent colours of every resource.
#include "show/Catalogue.h"

#include <cstdio>
#include <string>

#include "platform/files/CodePage1251.h"
#include "platform/Presentation.h"

const std::string glyphChars =
    "_(),!-;#$^0123456789"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";

namespace {

constexpr uint32_t kGlyphKey = 0xFEFEFE;

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n) + ".scr"; }

bool IsMarker(unsigned char c) { return c == '+' || c == '*' || c == '&'; }

std::string MakeExtraGlyphChars() {
  std::string chars;
  for (int c = 0x21; c <= 0xFF; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsPrintableCp1251(byte) && !IsMarker(byte) &&
        glyphChars.find(static_cast<char>(byte)) == std::string::npos)
      chars += static_cast<char>(byte);
  }
  return chars;
}

// Loads the scene's pictures in catalogue order, each with its transparent colour, and binds
// their quads (nearest texel) as they come.
void LoadScenePictures(bool farewell) {
  bool quadsStarted = false;
  for (const CataloguePicture& p : CataloguePictures()) {
    if (p.farewell != farewell) continue;
    // Data copied from older systems may still carry a glyph's raw single-byte name.
    bool loaded = LoadPicture(p.picture, p.file.c_str(), p.mode);
    if (!loaded && !p.rawFile.empty()) loaded = LoadPicture(p.picture, p.rawFile.c_str(), p.mode);
    // An extra glyph changes nothing unless its file is there, not even the colour of a picture
    // held under its number.
    if (loaded || p.role != PictureRole::extraGlyph)
      SetPictureKey(p.picture, (p.key >> 16) & 0xFF, (p.key >> 8) & 0xFF, p.key & 0xFF);
    if (p.quad < 0) continue;
    if (!quadsStarted) SetQuadFiltering(0);
    quadsStarted = true;
    BindQuad(p.quad, p.picture);
  }
  SetQuadFiltering(0);
}

}  // namespace

const std::string extraGlyphChars = MakeExtraGlyphChars();

std::string GlyphFileName(unsigned char code) {
  if (glyphChars.find(static_cast<char>(code)) != std::string::npos)
    return Utf8Of(Cp1251ToUnicode(code)) + ".scr";
  char name[16];
  std::snprintf(name, sizeof name, "u+%04X.scr", static_cast<unsigned>(Cp1251ToUnicode(code)));
  return name;
}

std::string RawGlyphFileName(unsigned char code) {
  if (code < 0x80 || glyphChars.find(static_cast<char>(code)) == std::string::npos) return {};
  return std::string(1, static_cast<char>(code)) + ".scr";
}

const std::vector<CataloguePicture>& CataloguePictures() {
  static const std::vector<CataloguePicture> pictures = [] {
    std::vector<CataloguePicture> list;
    auto add = [&list](std::string file, int picture, int mode, uint32_t key, PictureRole role,
                       bool farewell, int quad = -1) {
      CataloguePicture p;
      p.file = std::move(file);
      p.picture = picture;
      p.mode = mode;
      p.key = key;
      p.quad = quad;
      p.role = role;
      p.farewell = farewell;
      list.push_back(std::move(p));
    };
    add("cace.scr", 0, kLoadOrdinary, 0, PictureRole::swingCard, false);
    add("rose.scr", 1, kLoadSystemMemory, 0, PictureRole::rose, false);
    add("happy0.scr", 2, kLoadTexture, 0, PictureRole::pulse, false, 0);
    for (int n = 0; n < 8; ++n)
      add(Numbered("star", n), n + 3, kLoadTexture, 0, PictureRole::star, false, n + 1);
    for (const char ch : glyphChars) {
      const auto c = static_cast<unsigned char>(ch);
      add(GlyphFileName(c), c, kLoadOrdinary, kGlyphKey, PictureRole::glyph, false);
      list.back().rawFile = RawGlyphFileName(c);
    }
    for (const char ch : extraGlyphChars) {
      const auto c = static_cast<unsigned char>(ch);
      add(GlyphFileName(c), c, kLoadOrdinary, kGlyphKey, PictureRole::extraGlyph, false);
    }
    add("scr.scr", 260, kLoadOrdinary, 0, PictureRole::background, false);
    for (int n = 0; n < 20; ++n)
      add(Numbered("scr", n), 261 + n, kLoadOrdinary, 0, PictureRole::background, false);
    add("final.scr", 0, kLoadOrdinary, 0, PictureRole::farewellBackground, true);
    for (int n = 0; n < 3; ++n)
      add(Numbered("lipestok", n), n + 1, kLoadTexture, 0, PictureRole::petal, true, n);
    for (int n = 0; n < 24; ++n)
      add(Numbered("c", n), n + 4, kLoadOrdinary, 0, PictureRole::credit, true);
    return list;
  }();
  return pictures;
}

const CatalogueModule& SceneModule(bool farewell) { return kCatalogueModules[farewell ? 1 : 0]; }

std::string LoadGreetingResources() {
  LoadScenePictures(false);
  OpenTextFile(kTextFileNumber, kTextFileName);
  return ReadTextLine();
}

void LoadFarewellResources() { LoadScenePictures(true); }

std::set<std::string> CataloguePictureNames() {
  std::set<std::string> names;
  for (const CataloguePicture& p : CataloguePictures()) {
    names.insert(p.file);
    if (!p.rawFile.empty()) names.insert(p.rawFile);
  }
  return names;
}
