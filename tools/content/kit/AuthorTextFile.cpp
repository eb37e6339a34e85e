// Encoding detection for the author's text files: byte order marks, UTF-16's zero bytes, and
// code page 1251's runs of Cyrillic letters.
#include "tools/content/kit/AuthorTextFile.h"

#include <cstdint>
#include <vector>

#include "platform/files/DataFile.h"
#include "platform/files/CodePage1251.h"

namespace {

// The limit goes to ReadDataFile, and ReadAuthorText's refusal spells out 4 MiB, so the two change
// together.
constexpr size_t kMaxTextFileBytes = 4u * 1024 * 1024;

// Offset of the first byte that breaks UTF-8, or npos when all of it is UTF-8.
size_t FirstBadUtf8(const std::string& s) {
  // i moves past a sequence only after the whole of it has passed, so the offset returned is where
  // the bad character starts, not the byte inside it that failed.
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The count of bytes after the lead byte. 0xC0 and 0xC1 could only start overlong forms and
    // 0xF5 upward would pass U+10FFFF, so they get -1, as does a stray continuation byte.
    const int more = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= s.size()) return i;
    // The lead byte keeps 5, 4 or 3 bits of the value for 1, 2 or 3 following bytes. D0 9F gives
    // 0x10 here, then 0x10 << 6 | 0x1F = 0x41F.
    uint32_t cp = b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) return i;
      cp = cp << 6 | (c & 0x3F);
    }
    // The least value that needs each length, indexed by more: E0 80 80 decodes to 0, below 0x800,
    // and is refused as overlong.
    constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[more] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return i;
    i += static_cast<size_t>(more) + 1;
  }
  return std::string::npos;
}

// UTF-16 code units to UTF-8; false on a lone surrogate.
bool FromUtf16(const std::string& bytes, size_t start, bool bigEndian, std::string& out) {
  out.clear();
  for (size_t i = start; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
    uint32_t unit = static_cast<uint32_t>(hi) << 8 | lo;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return false;
      const auto lo2 = static_cast<unsigned char>(bytes[i + 2 + (bigEndian ? 1 : 0)]);
      const auto hi2 = static_cast<unsigned char>(bytes[i + 2 + (bigEndian ? 0 : 1)]);
      const uint32_t next = static_cast<uint32_t>(hi2) << 8 | lo2;
      if (next < 0xDC00 || next > 0xDFFF) return false;
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step of i then skips the second half.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
    out += Utf8Of(unit);
  }
  // start is 0 or 2, so this demands an even byte count; the loop leaves a last odd byte unread,
  // and here it becomes a failure.
  return bytes.size() % 2 == start % 2;
}

// UTF-16 without a byte order mark: Latin text has a zero in every other byte. Answers the
// byte order, or false when the bytes do not look so.
bool LooksLikeUtf16(const std::string& bytes, bool& bigEndian) {
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
  size_t evenZeros = 0, oddZeros = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == 0) ++(i % 2 == 0 ? evenZeros : oddZeros);
  const size_t half = bytes.size() / 2;
  // Little-endian needs zeros in at least 40% of the odd places and under 10% of the even ones.
  // "Hi" as 48 00 69 00 has two odd zeros and no even ones, so it passes.
  if (oddZeros * 10 >= half * 4 && evenZeros * 10 < half) {
    bigEndian = false;
    return true;
  }
  if (evenZeros * 10 >= half * 4 && oddZeros * 10 < half) {
    bigEndian = true;
    return true;
  }
  return false;
}

// Code page 1251 text of Russian or Ukrainian words: its bytes above 0x7F are mostly letters,
// mostly next to other such letters (words), which a Western code page's accents never are.
bool LooksLikeCp1251(const std::string& bytes) {
  size_t high = 0, letters = 0, paired = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    ++high;
    const bool letter = b >= 0xC0 || b == 0xA8 || b == 0xB8 || b == 0xAA || b == 0xBA || b == 0xAF ||
                        b == 0xBF || b == 0xB2 || b == 0xB3 || b == 0xA5 || b == 0xB4;
    if (!letter) continue;
    ++letters;
    const bool nextHigh = i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0xC0;
    const bool previousHigh = i > 0 && static_cast<unsigned char>(bytes[i - 1]) >= 0xC0;
    if (nextHigh || previousHigh) ++paired;
  }
  // At least 80% of the high bytes must be letters and 70% of those must have a neighbour from
  // 0xC0 up. A six-letter Russian word scores 6 of 6 on both; the lone E9 of a Western "café" is a
  // letter with no such neighbour and fails.
  return high > 0 && letters * 10 >= high * 8 && paired * 10 >= letters * 7;
}

// Continuation bytes add no column, so columns count characters as an editor does. Both numbers
// start at 1.
std::string Where(const std::string& text, size_t offset) {
  int line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

AuthorText DecodeAuthorText(const std::string& bytes) {
  AuthorText text;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    text.utf8 = bytes.substr(3);
  } else if (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0) {
    const bool big = bytes[0] == '\xFE';
    if (!FromUtf16(bytes, 2, big, text.utf8)) {
      text.error = "a damaged UTF-16 file: save it as UTF-8";
      return text;
    }
    text.note = "read as UTF-16 (\"Unicode\"); UTF-8 is the usual choice";
    return text;
  } else {
    bool big = false;
    // This has to come before the UTF-8 test, because Latin text in UTF-16 is also valid UTF-8
    // with zero bytes in it. If the conversion fails, the partial result is overwritten below.
    if (LooksLikeUtf16(bytes, big) && FromUtf16(bytes, 0, big, text.utf8)) {
      text.note = "read as UTF-16 (\"Unicode\") without a byte order mark; UTF-8 is the usual choice";
      return text;
    }
    text.utf8 = bytes;
  }
  const size_t bad = FirstBadUtf8(text.utf8);
  if (bad == std::string::npos) return text;
  // Tried only once UTF-8 has failed, so valid UTF-8 is never reinterpreted, however Cyrillic its
  // bytes look.
  if (LooksLikeCp1251(text.utf8)) {
    std::string utf8;
    for (const char c : text.utf8) utf8 += Utf8Of(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    text.utf8 = utf8;
    text.note = "read as code page 1251 (Windows Cyrillic); UTF-8 is the usual choice";
    return text;
  }
  text.error = "not UTF-8 (first at " + Where(text.utf8, bad) + "): save it as UTF-8";
  text.utf8.clear();
  return text;
}

AuthorText ReadAuthorText(const std::string& path) {
  std::vector<uint8_t> bytes;
  // The results below fill AuthorText by position (utf8, note, error), so reordering its fields
  // would put the error in the wrong one.
  switch (ReadDataFile(path.c_str(), kMaxTextFileBytes, bytes)) {
    case DataFileRead::kRead:
      return DecodeAuthorText(std::string(bytes.begin(), bytes.end()));
    case DataFileRead::kTooLarge:
      return {{}, {}, "larger than 4 MiB: not a text the show can use"};
    case DataFileRead::kCannotOpen:
      break;
  }
  return {{}, {}, "cannot be read (missing, not a file, or no permission)"};
}
