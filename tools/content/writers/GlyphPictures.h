// The scroller's glyph pictures: gold-to-rose letters with a dark outline on the key colour.
#pragma once
#include <string>

#include "show/Catalogue.h"
#include "tools/content/writers/Artwork.h"

// Every glyph picture is this wide (it fits the scroller's 50-pixel slots) and the same height,
// with the baseline on the same row, so the wave of letters keeps one line.
constexpr int kGlyphPictureWidth = 48;    // pixels
constexpr uint32_t kGlyphKey = 0xFEFEFE;  // the glyphs' transparent colour (254, 254, 254)

// The glyph picture of a code page 1251 byte of the glyph set. False when the face cannot be
// loaded or the byte has no character to draw.
bool MakeGlyphPicture(unsigned char code, Artwork& out);
// The same for any printable code page 1251 byte, with the rows above and below the baseline
// shared by every character of rowSet (so capitals with accents keep their marks).
bool MakeGlyphPicture(unsigned char code, Artwork& out, const std::string& rowSet);
// The glyph picture of any character (a code point), with the rows shared by every character of
// rowSet (UTF-8): the author's "+" drawn for a byte the text uses in its place, for example.
bool MakeGlyphPictureOf(uint32_t character, Artwork& out, const std::string& rowSet);
// A glyph picture of the glyph set's size that draws nothing: only the key colour. The markers
// are drawn with the picture of "_", so this one keeps them unseen.
Artwork MakeBlankGlyphPicture();
// The file a glyph is saved as is the one the show loads it from: GlyphFileName of the catalogue.
