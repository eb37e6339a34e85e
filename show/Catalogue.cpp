// The resource catalogue: file names, numbers, load modes and transparent colours of every resource.
#include "show/Catalogue.h"

#include <cstdio>
#include <string>

#include "greeting/GreetingRecords.h"
#include "show/CodePage1251.h"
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

void LoadGlyph(unsigned char c) {
  const int number = c;
  // Data copied from older systems may still carry the raw single-byte name.
  if (!LoadPicture(number, GlyphFileName(c).c_str(), 0) && c >= 0x80)
    LoadPicture(number, RawGlyphFileName(c).c_str(), 0);
  SetPictureKey(number, 254, 254, 254);
}

// An extra glyph changes nothing unless its file is there.
void LoadExtraGlyph(unsigned char c) {
  if (LoadPicture(c, GlyphFileName(c).c_str(), 0)) SetPictureKey(c, 254, 254, 254);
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
                       bool farewell) {
      CataloguePicture p;
      p.file = std::move(file);
      p.picture = picture;
      p.mode = mode;
      p.key = key;
      p.role = role;
      p.farewell = farewell;
      list.push_back(std::move(p));
    };
    add("cace.scr", 0, 0, 0, PictureRole::swingCard, false);
    add("rose.scr", 1, 1, 0, PictureRole::rose, false);
    add("happy0.scr", 2, 4, 0, PictureRole::pulse, false);
    for (int n = 0; n < 8; ++n) add(Numbered("star", n), n + 3, 4, 0, PictureRole::star, false);
    for (const char ch : glyphChars) {
      const auto c = static_cast<unsigned char>(ch);
      add(GlyphFileName(c), c, 0, kGlyphKey, PictureRole::glyph, false);
      list.back().rawFile = RawGlyphFileName(c);
    }
    for (const char ch : extraGlyphChars) {
      const auto c = static_cast<unsigned char>(ch);
      add(GlyphFileName(c), c, 0, kGlyphKey, PictureRole::extraGlyph, false);
    }
    add("scr.scr", 260, 0, 0, PictureRole::background, false);
    for (int n = 0; n < 20; ++n)
      add(Numbered("scr", n), 261 + n, 0, 0, PictureRole::background, false);
    add("final.scr", 0, 0, 0, PictureRole::farewellBackground, true);
    for (int n = 0; n < 3; ++n) add(Numbered("lipestok", n), n + 1, 4, 0, PictureRole::petal, true);
    for (int n = 0; n < 24; ++n) add(Numbered("c", n), n + 4, 0, 0, PictureRole::credit, true);
    return list;
  }();
  return pictures;
}

void LoadGreetingResources() {
  LoadPicture(0, "cace.scr", 0);
  SetPictureKey(0, 0, 0, 0);
  LoadPicture(1, "rose.scr", 1);
  LoadPicture(2, "happy0.scr", 4);
  SetPictureKey(2, 0, 0, 0);
  SetQuadFiltering(0);
  BindQuad(0, 2);
  for (int n = 0; n < 8; ++n) {
    LoadPicture(n + 3, Numbered("star", n).c_str(), 4);
    SetPictureKey(n + 3, 0, 0, 0);
    BindQuad(n + 1, n + 3);
  }
  OpenTextFile(0, "text");
  Greeting().state.scrollText = ReadTextLine();
  for (const char ch : glyphChars) LoadGlyph(static_cast<unsigned char>(ch));
  for (const char ch : extraGlyphChars) LoadExtraGlyph(static_cast<unsigned char>(ch));
  LoadPicture(260, "scr.scr", 0);
  for (int n = 0; n < 20; ++n) LoadPicture(261 + n, Numbered("scr", n).c_str(), 0);
  SetQuadFiltering(0);
}

void LoadFarewellResources() {
  LoadPicture(0, "final.scr", 0);
  LoadPicture(1, "lipestok0.scr", 4);
  LoadPicture(2, "lipestok1.scr", 4);
  LoadPicture(3, "lipestok2.scr", 4);
  for (int n = 0; n < 24; ++n) {
    LoadPicture(n + 4, Numbered("c", n).c_str(), 0);
    SetPictureKey(n + 4, 0, 0, 0);
  }
  BindQuad(0, 1);
  BindQuad(1, 2);
  BindQuad(2, 3);
  SetQuadFiltering(0);
}

std::set<std::string> CataloguePictureNames() {
  std::set<std::string> names;
  for (const CataloguePicture& p : CataloguePictures()) {
    names.insert(p.file);
    if (!p.rawFile.empty()) names.insert(p.rawFile);
  }
  return names;
}
