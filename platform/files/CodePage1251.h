// Code page 1251, the encoding of the scroller's text and the message boxes: each byte's Unicode
// character and back, and whole texts to and from UTF-8. The one conversion the show (glyph file
// names, message boxes on the desktop and the web page), the tools and the author's kit use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The Unicode code point of a code page 1251 byte; 0 for byte 0x98, which holds no character.
uint32_t Cp1251ToUnicode(unsigned char byte);
// The code page 1251 byte of a code point; false when the code page cannot hold it.
bool UnicodeToCp1251(uint32_t codePoint, unsigned char& byte);
// True for a byte with a visible character: not a control byte, the space, the no-break space,
// the soft hyphen or the unassigned 0x98.
bool IsPrintableCp1251(unsigned char byte);
// The UTF-8 form of a code point (up to U+10FFFF).
std::string Utf8Of(uint32_t codePoint);
// The code points of UTF-8 text; U+FFFD for each byte of a malformed sequence.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// The UTF-8 form of a code page 1251 byte; empty for the unassigned byte 0x98.
std::string Cp1251ToUtf8(unsigned char byte);
// A code page 1251 text in UTF-8; the unassigned byte becomes "?".
std::string Cp1251TextToUtf8(const std::string& bytes);
// The code page 1251 bytes of UTF-8 text; false (out partly filled) when a character has no byte
// in the code page.
bool Utf8ToCp1251(const std::string& utf8, std::string& out);
