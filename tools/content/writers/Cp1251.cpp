// Code page 1251 <-> UTF-8 through the show's own table of the code page.
#include "tools/content/writers/Cp1251.h"

#include <cstdint>

#include "show/CodePage1251.h"
#include "tools/content/writers/Typeface.h"

std::string Cp1251ToUtf8(unsigned char byte) {
  const uint32_t cp = Cp1251ToUnicode(byte);
  if (cp == 0 && byte != 0) return {};
  return Utf8Of(cp);
}

bool Utf8ToCp1251(const std::string& utf8, std::string& out) {
  out.clear();
  for (uint32_t cp : DecodeUtf8(utf8)) {
    unsigned char byte = 0;
    if (!UnicodeToCp1251(cp, byte)) return false;
    out += static_cast<char>(byte);
  }
  return true;
}
