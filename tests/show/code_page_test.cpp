// Code page 1251: every byte against the C library's own converter, and the way back.
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/CodePage1251.h"

namespace {

#ifdef _WIN32
// The code point the system's own code page 1251 gives for the byte; 0 when it converts none.
uint32_t LibraryCodePoint(unsigned char byte) {
  const char in[1] = {static_cast<char>(byte)};
  wchar_t out[2] = {};
  const int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in, 1, out, 2);
  if (n == 0 && GetLastError() == ERROR_INVALID_PARAMETER) return 0xFFFFFFFF;
  // Windows' table fills the byte that has no character (0x98) with the C1 control of that value.
  if (n == 1 && out[0] >= 0x80 && out[0] <= 0x9F) return 0;
  return n == 1 ? out[0] : 0;
}
#else
// The code point iconv gives for the byte; 0 when it converts none.
uint32_t LibraryCodePoint(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-32LE", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFFFFFF;
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || outLeft != 4) return 0;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}
#endif

TEST(CodePage1251, EveryByteMatchesTheSystemConverterAndComesBack) {
  if (LibraryCodePoint('A') == 0xFFFFFFFF) GTEST_SKIP() << "no CP1251 converter on this system";
  for (int b = 1; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const uint32_t cp = Cp1251ToUnicode(byte);
    EXPECT_EQ(cp, LibraryCodePoint(byte)) << "byte " << b;
    if (cp == 0) continue;
    unsigned char back = 0;
    EXPECT_TRUE(UnicodeToCp1251(cp, back));
    EXPECT_EQ(back, byte);
  }
  unsigned char byte = 0;
  EXPECT_FALSE(UnicodeToCp1251(0x00E9, byte)) << "é is not in the code page";
  EXPECT_FALSE(UnicodeToCp1251(0x1F600, byte));
  EXPECT_EQ(Utf8Of(0x2116), "\xE2\x84\x96");
  EXPECT_EQ(Utf8Of(0x1F600), "\xF0\x9F\x98\x80");
}

// Whole texts, as message boxes and the tools convert them.
TEST(CodePage1251, TextsToAndFromUtf8) {
  const std::string bytes = "Hi \xCF\xF0\xE8\xE2\xE5\xF2 \xB9 \xB8\r\n";  // "Hi Привет № ё"
  const std::string utf8 = "Hi \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x84\x96 \xD1\x91\r\n";
  EXPECT_EQ(Cp1251TextToUtf8(bytes), utf8);
  std::string back;
  EXPECT_TRUE(Utf8ToCp1251(utf8, back));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(Cp1251TextToUtf8("a\x98z"), "a?z") << "the byte without a character";
  EXPECT_FALSE(Utf8ToCp1251("caf\xC3\xA9", back)) << "é has no byte";
  EXPECT_FALSE(Utf8ToCp1251("a\xD0", back)) << "a cut sequence is no character";
  EXPECT_EQ(DecodeUtf8("a\xD0\x9F\xFF"), (std::vector<uint32_t>{'a', 0x041F, 0xFFFD}));
}

TEST(CodePage1251, PrintableBytes) {
  for (unsigned char b : {0x00, 0x09, 0x20, 0x7F, 0x98, 0xA0, 0xAD}) EXPECT_FALSE(IsPrintableCp1251(b)) << int(b);
  for (unsigned char b : {0x21, 0x41, 0x7E, 0x80, 0xB9, 0xC0, 0xFF}) EXPECT_TRUE(IsPrintableCp1251(b)) << int(b);
}

}  // namespace
