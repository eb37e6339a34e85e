// Code page 1251, the encoding of the scroller's text: each byte's Unicode character and back.
// Used by the catalogue (names of the extra glyph files) and by the tools beside the show.
#pragma once
#include <cstdint>
#include <string>

// The Unicode code point of a code page 1251 byte; 0 for byte 0x98, which holds no character.
uint32_t Cp1251ToUnicode(unsigned char byte);
// The code page 1251 byte of a code point; false when the code page cannot hold it.
bool UnicodeToCp1251(uint32_t codePoint, unsigned char& byte);
// True for a byte with a visible character: not a control byte, the space, the no-break space,
// the soft hyphen or the unassigned 0x98.
bool IsPrintableCp1251(unsigned char byte);
// The UTF-8 form of a code point (up to U+10FFFF).
std::string Utf8Of(uint32_t codePoint);
