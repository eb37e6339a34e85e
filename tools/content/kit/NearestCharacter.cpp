// Latin letters without their accents and typographic marks as their plain forms, for the
// characters code page 1251 lacks.
#include "tools/content/kit/NearestCharacter.h"

#include "platform/files/CodePage1251.h"

namespace {

// U+00C0..U+00FF without accents; '~' where the letter needs two (Æ, Þ, ß, æ, þ) or is a sign.
constexpr const char* kLatin1 = "AAAAAA~CEEEEIIIIDNOOOOOxOUUUUY~~aaaaaa~ceeeeiiiidnooooo~ouuuuy~y";
// U+0100..U+017F without accents; '~' for the ligatures IJ, ij, Œ, œ.
constexpr const char* kLatinExtended =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi~~JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo~~RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

}  // namespace

std::string NearestInCodePage(uint32_t c) {
  unsigned char byte = 0;
  if (UnicodeToCp1251(c, byte)) return Utf8Of(c);
  switch (c) {
    case 0x00C6: return "AE";
    case 0x00E6: return "ae";
    case 0x00DE: return "Th";
    case 0x00FE: return "th";
    case 0x00DF: case 0x1E9E: return "ss";
    case 0x0132: return "IJ";
    case 0x0133: return "ij";
    case 0x0152: return "OE";
    case 0x0153: return "oe";
    case 0x00F7: return "/";
    case 0x00A1: return "!";
    case 0x00BF: return "?";
    case 0x00A2: return "c";
    case 0x00B2: return "2";
    case 0x00B3: return "3";
    case 0x00B9: return "1";
    case 0x00BC: return "1/4";
    case 0x00BD: return "1/2";
    case 0x00BE: return "3/4";
    case 0x00AA: return "a";
    case 0x00BA: return "o";
    case 0x00A8: case 0x201F: case 0x2033: case 0x02DD: return "\"";
    case 0x00B4: case 0x02BC: case 0x02B9: case 0x201B: case 0x2032: case 0x0060: return "'";
    case 0x00B8: return ",";
    case 0x00AF: case 0x2010: case 0x2011: case 0x2012: case 0x2212: case 0x2043: return "-";
    case 0x2015: return "\xE2\x80\x94";  // the em dash
    case 0x2023: case 0x25CF: return "\xE2\x80\xA2";  // the bullet
    case 0x2044: case 0x2215: return "/";
    case 0x2024: return ".";
    case 0x2027: return "\xC2\xB7";  // the middle dot
    case 0x00D7: return "x";
    case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF: return "";
    default: break;
  }
  if (c >= 0x2000 && c <= 0x200A) return " ";
  if (c == 0x202F || c == 0x205F || c == 0x3000) return " ";
  if (c >= 0x00C0 && c <= 0x00FF && kLatin1[c - 0x00C0] != '~') return std::string(1, kLatin1[c - 0x00C0]);
  if (c >= 0x0100 && c <= 0x017F && kLatinExtended[c - 0x0100] != '~')
    return std::string(1, kLatinExtended[c - 0x0100]);
  if (c >= 0xFF01 && c <= 0xFF5E) return std::string(1, static_cast<char>(c - 0xFF01 + 0x21));  // full width
  return {};
}
