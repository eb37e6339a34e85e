// Code page 1251 as a table of the 64 bytes 0x80..0xBF; ASCII below and А..я (U+0410..U+044F)
// above map by offset. Whole texts to and from UTF-8 go through the same table.
#include "platform/files/CodePage1251.h"

namespace {

constexpr uint16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

}  // namespace

uint32_t Cp1251ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410u + (byte - 0xC0u);
  return kHighHalf[byte - 0x80];
}

bool UnicodeToCp1251(uint32_t codePoint, unsigned char& byte) {
  if (codePoint < 0x80) {
    byte = static_cast<unsigned char>(codePoint);
    return true;
  }
  if (codePoint >= 0x0410 && codePoint <= 0x044F) {
    byte = static_cast<unsigned char>(0xC0 + (codePoint - 0x0410));
    return true;
  }
  for (int i = 0; i < 64; ++i) {
    if (kHighHalf[i] != 0 && kHighHalf[i] == codePoint) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

bool IsPrintableCp1251(unsigned char byte) {
  if (byte <= 0x20 || byte == 0x7F) return false;
  return byte != 0x98 && byte != 0xA0 && byte != 0xAD;
}

std::string Utf8Of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80         ? 0
                : (lead >> 5) == 6  ? 1
                : (lead >> 4) == 14 ? 2
                : (lead >> 3) == 30 ? 3
                                    : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(good ? cp : 0xFFFD);
    i += good ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

std::string Cp1251ToUtf8(unsigned char byte) {
  const uint32_t cp = Cp1251ToUnicode(byte);
  if (cp == 0 && byte != 0) return {};
  return Utf8Of(cp);
}

std::string Cp1251TextToUtf8(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    const std::string utf8 = Cp1251ToUtf8(static_cast<unsigned char>(c));
    out += utf8.empty() ? "?" : utf8;
  }
  return out;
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
