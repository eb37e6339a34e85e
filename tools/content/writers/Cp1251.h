// Conversion between code page 1251 bytes and UTF-8 for the text and glyph file names we write.
#pragma once
#include <string>

// The UTF-8 form of a code page 1251 byte; empty for the unassigned byte 0x98.
std::string Cp1251ToUtf8(unsigned char byte);
// The code page 1251 bytes of UTF-8 text; false (out partly filled) when a character has no byte
// in the code page.
bool Utf8ToCp1251(const std::string& utf8, std::string& out);
