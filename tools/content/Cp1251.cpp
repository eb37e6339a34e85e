// Code page 1251 <-> UTF-8 for ASCII and the Russian alphabet.
#include "tools/content/Cp1251.h"

#include <cstdint>
#include <vector>

#include "tools/content/Typeface.h"

namespace {

// Two bytes reach code points up to 0x7FF, and the callers here pass at most 0x0451. 0x0410, for
// example, becomes 0xD0 0x90.
std::string EncodeUtf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

}  // namespace

std::string Cp1251ToUtf8(unsigned char byte) {
  if (byte < 0x80) return EncodeUtf8(byte);
  // 0xC0 to 0xFF map in one run onto 0x0410 to 0x044F.
  if (byte >= 0xC0) return EncodeUtf8(0x0410 + (byte - 0xC0u));
  if (byte == 0xA8) return EncodeUtf8(0x0401);
  if (byte == 0xB8) return EncodeUtf8(0x0451);
  // Bytes with no mapping here give an empty string.
  return {};
}

// On failure out keeps the characters converted before the first unmappable one, so callers must
// check the result.
bool Utf8ToCp1251(const std::string& utf8, std::string& out) {
  out.clear();
  for (uint32_t cp : DecodeUtf8(utf8)) {
    if (cp < 0x80)
      out += static_cast<char>(cp);
    else if (cp >= 0x0410 && cp <= 0x044F)
      out += static_cast<char>(0xC0 + (cp - 0x0410));
    else if (cp == 0x0401)
      out += static_cast<char>(0xA8);
    else if (cp == 0x0451)
      out += static_cast<char>(0xB8);
    else
      return false;
  }
  return true;
}
