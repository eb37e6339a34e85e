// The resource catalogue: which file goes into which picture, quad, slot and file number.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Presentation.h"

// The glyph set: the characters with a glyph picture, code page 1251 bytes, in loading order.
extern const std::string glyphChars;

// The extra glyphs: every other printable code page 1251 character except the markers "+", "*"
// and "&" (the scroller draws those as "_"), in byte order. Loaded after the glyph set when their
// files exist; without them nothing changes.
extern const std::string extraGlyphChars;

// The file a glyph picture is loaded from. The glyph set: the character's UTF-8 form and ".scr"
// ("а.scr"). Extra glyphs: "u+" and the character's Unicode code point as four upper-case hex
// digits ("u+0041.scr" for "A", "u+0410.scr" for "А"), a name that no other glyph's name equals
// even where upper and lower case are one (Windows, macOS) and that every file system can hold.
std::string GlyphFileName(unsigned char code);
// The glyph set's second name for bytes above 0x7F: the raw byte and ".scr"; empty for the others.
std::string RawGlyphFileName(unsigned char code);

// What a picture is for on screen.
enum class PictureRole {
  swingCard,           // cace.scr, swings and drifts away, drawn opaque
  rose,                // rose.scr, the spiral's picture, black skipped
  pulse,               // happy0.scr, quad 0
  star,                // star0..7.scr, quads 1..8
  glyph,               // the glyph set, keyed on (254, 254, 254)
  extraGlyph,          // the extra glyphs: optional files
  background,          // scr.scr, scr0..19.scr, 640 x 480 behind the scroller
  farewellBackground,  // final.scr
  petal,               // lipestok0..2.scr, quads 0..2 of the farewell
  credit,              // c0..23.scr, rolled up
};

// One picture file of the catalogue.
struct CataloguePicture {
  std::string file;     // the name the show opens first
  std::string rawFile;  // the name tried when `file` is missing (glyph set only), else empty
  int picture = 0;      // picture number
  int mode = kLoadOrdinary;  // LoadPicture's load mode
  uint32_t key = 0;     // transparent colour, 0x00RRGGBB
  int quad = -1;        // the quad bound to the picture once it is loaded; -1: none
  PictureRole role = PictureRole::background;
  bool farewell = false;  // loaded by LoadFarewellResources, else by LoadGreetingResources
};
// Every picture file in the order the loaders open them: the greeting's (the glyph set followed by
// the extra glyphs), then the farewell's. The one list the loaders and the tools read.
const std::vector<CataloguePicture>& CataloguePictures();
// Every name under which the show may open a picture file (first and fallback names).
std::set<std::string> CataloguePictureNames();

// The text file: its first line is the scroller's message.
constexpr int kTextFileNumber = 0;
constexpr const char* kTextFileName = "text";

// One module of the catalogue.
struct CatalogueModule {
  const char* file;  // "soundtrack.xm", "final.xm"
  int slot;          // music slot
  bool farewell;     // the farewell's, else the greeting's
};
// The greeting's module, then the farewell's.
constexpr CatalogueModule kCatalogueModules[] = {{"soundtrack.xm", 0, false}, {"final.xm", 0, true}};
const CatalogueModule& SceneModule(bool farewell);

// Loads every greeting picture, binds the greeting quads and answers the text file's first line,
// the scroller's message (empty when the file cannot be read).
std::string LoadGreetingResources();
// Loads every farewell picture and binds the petal quads.
void LoadFarewellResources();
