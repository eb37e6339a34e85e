// The resource catalogue: file names, numbers, load modes and transparent colours of every resource.
#include "show/Catalogue.h"

#include <string>

#include "greeting/GreetingState.h"
#include "platform/Presentation.h"

const std::string glyphChars =
    "_(),!-;#$^0123456789"
    "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
    "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";

namespace {

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n) + ".scr"; }

// A code page 1251 byte as UTF-8: the glyph files are named by their character's UTF-8 form.
std::string Utf8Of(unsigned char c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  unsigned cp = 0;
  if (c >= 0xE0) cp = 0x0430 + (c - 0xE0);  // а..я
  else if (c == 0xB8) cp = 0x0451;          // ё
  else return std::string(1, static_cast<char>(c));
  std::string s;
  s += static_cast<char>(0xC0 | (cp >> 6));
  s += static_cast<char>(0x80 | (cp & 0x3F));
  return s;
}

void LoadGlyph(unsigned char c) {
  const int number = c;
  const std::string utf8 = Utf8Of(c) + ".scr";
  // Data copied from older systems may still carry the raw single-byte name.
  if (!LoadPicture(number, utf8.c_str(), 0) && utf8.size() > 5) {
    const std::string raw = std::string(1, static_cast<char>(c)) + ".scr";
    LoadPicture(number, raw.c_str(), 0);
  }
  SetPictureKey(number, 254, 254, 254);
}

}  // namespace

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
  greetingState.scrollText = ReadTextLine();
  for (const char ch : glyphChars) LoadGlyph(static_cast<unsigned char>(ch));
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
