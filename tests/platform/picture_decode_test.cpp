// Decoding of BMP, PNG and JPEG pictures made by the tests: known pixels, expansions, refusals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "decode_fixtures.h"
#include "platform/decode/PictureDecode.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"
#include "support/TestFiles.h"

using namespace decode_fixtures;

namespace {

// Counterpart of Refused for input that must be accepted, with every format allowed. It uses
// EXPECT because an ASSERT cannot return from a function with a result; after a failure the caller
// gets whatever the decoder left, so a test that indexes the pixels directly has to check the size
// first.
DecodedPicture Decode(const Bytes& b) {
  DecodedPicture out;
  EXPECT_TRUE(DecodePicture(b.data(), b.size(), kEveryPictureFormat, out));
  return out;
}

bool Refused(const uint8_t* data, size_t size, const PictureFormats& formats = kEveryPictureFormat) {
  DecodedPicture out;
  // Stale values are planted first: with a fresh result, a decoder that returned early without
  // clearing it would pass the check below.
  out.width = 7;
  out.pixels.assign(3, 1);
  const bool ok = DecodePicture(data, size, formats, out);
  // A refusal always leaves the result empty, whatever it held before.
  EXPECT_TRUE(ok || (out.width == 0 && out.height == 0 && out.pixels.empty()));
  return !ok;
}
// Most tests hold their input in Bytes; the pointer form stays for a null buffer and for plain
// arrays.
bool Refused(const Bytes& b, const PictureFormats& formats = kEveryPictureFormat) {
  return Refused(b.data(), b.size(), formats);
}

class PictureDecodeTest : public ::testing::Test {};

// ---- Limits ----

TEST_F(PictureDecodeTest, SizeLimits) {
  struct Case { int64_t w, h; bool allowed; };
  // The area limit is 67108864 pixels, 256 MiB at four bytes each: 8192 x 8192 and 16384 x 4096
  // both meet it exactly, and one more row or column exceeds it. Apart from that no side may pass
  // 16384, so 16385 x 1 fails although it is tiny. The product of two INT64_MAX sides would
  // overflow, so the area cannot be trusted until the sides are bounded.
  const Case cases[] = {
      {1, 1, true},         {8192, 8192, true},      {16384, 4096, true},  {16384, 4097, false},
      {8193, 8192, false},  {16385, 1, false},       {1, 16385, false},    {0, 5, false},
      {5, 0, false},        {-1, 5, false},          {5, -3, false},       {INT64_MAX, INT64_MAX, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureSizeAllowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
}

// ---- BMP ----

struct BmpCase { const char* name; BmpRecipe recipe; };

TEST_F(PictureDecodeTest, BmpVariantsGiveTheKnownPixels) {
  // A recipe gives header size, bits per pixel, compression, channel masks, top-down order,
  // colours in the picture and palette entries declared, where 0 declares the full palette.
  // Compression 3 means that the masks say where each channel lies.
  const BmpCase cases[] = {
      {"1 bit", {40, 1, 0, {}, false, 2, 0}},
      {"4 bit", {40, 4, 0, {}, false, 8, 0}},
      {"4 bit, 8 colours used", {40, 4, 0, {}, false, 8, 8}},
      {"8 bit", {40, 8, 0, {}, false, 8, 0}},
      {"8 bit top-down", {40, 8, 0, {}, true, 8, 0}},
      {"16 bit 5-5-5", {40, 16, 0, {}, false, 8, 0}},
      {"24 bit", {40, 24, 0, {}, false, 8, 0}},
      {"24 bit top-down", {40, 24, 0, {}, true, 8, 0}},
      {"32 bit", {40, 32, 0, {}, false, 8, 0}},
      {"core 1 bit", {12, 1, 0, {}, false, 2, 0}},
      {"core 8 bit", {12, 8, 0, {}, false, 8, 0}},
      {"core 24 bit", {12, 24, 0, {}, false, 8, 0}},
      {"16 bit 5-6-5 fields", {40, 16, 3, {0xF800, 0x07E0, 0x001F}, false, 8, 0}},
      {"32 bit XRGB fields", {40, 32, 3, {0xFF0000, 0xFF00, 0xFF}, false, 8, 0}},
      {"32 bit BGRX fields", {40, 32, 3, {0xFF00, 0xFF0000, 0xFF000000}, false, 8, 0}},
      {"info 56 with 5-6-5 fields", {56, 16, 3, {0xF800, 0x07E0, 0x001F}, false, 8, 0}},
      {"OS/2 64, 24 bit", {64, 24, 0, {}, false, 8, 0}},
      {"V4 8 bit", {108, 8, 0, {}, false, 8, 0}},
      {"V4 16 bit 5-6-5 fields", {108, 16, 3, {0xF800, 0x07E0, 0x001F}, false, 8, 0}},
      {"V5 24 bit top-down", {124, 24, 0, {}, true, 8, 0}},
      {"V5 32 bit fields", {124, 32, 3, {0xFF0000, 0xFF00, 0xFF}, false, 8, 0}},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedPicture p = Decode(MakeBmp(c.recipe));
    EXPECT_EQ(p.width, kWidth);
    EXPECT_EQ(p.height, kHeight);
    // The expected picture depends on the number of colours alone: header, depth, masks and row
    // order must leave no trace in the pixels. One-bit cases use two colours because their indices
    // reach no further.
    EXPECT_EQ(p.pixels, KnownPixels(c.recipe.colours));
  }
}

// Overwrites the top-left pixel of a bottom-up 16-bit BMP (stored in the last row).
Bytes SixteenBitWithFirstPixel(const BmpRecipe& r, uint16_t pixel) {
  // Rows are padded to four bytes: 5 pixels of 16 bits are 80 bits, and (80 + 31) / 32 * 4 = 12
  // bytes. The start of the pixels is read from the header, as channel masks can move it. The top
  // row is stored last, two rows or 24 bytes further on.
  Bytes b = MakeBmp(r);
  const size_t rowBytes = (kWidth * 16 + 31) / 32 * 4;
  const size_t offset = b[10] | (b[11] << 8);
  Put16(b, offset + (kHeight - 1) * rowBytes, pixel);
  return b;
}

TEST_F(PictureDecodeTest, BmpSixteenBitChannelsWidenByRepeatingTheirTopBits) {
  // 5-5-5: red 31, green 16, blue 1 give 255, (16 << 3) | (16 >> 2) = 132, (1 << 3) | 0 = 8.
  const DecodedPicture a = Decode(SixteenBitWithFirstPixel({40, 16, 0, {}, false, 8, 0}, 0x7E01));
  EXPECT_EQ(a.pixels[0], 0xFF8408u);
  // The top bit of a 5-5-5 pixel is unused.
  const DecodedPicture b = Decode(SixteenBitWithFirstPixel({40, 16, 0, {}, false, 8, 0}, 0x8000));
  EXPECT_EQ(b.pixels[0], 0x000000u);
  // 5-6-5: red 1 -> 8, green 33 -> (33 << 2) | (33 >> 4) = 134, blue 30 -> 240 | 7 = 247.
  const uint16_t p565 = (1 << 11) | (33 << 5) | 30;
  // Green has six bits here, so it shifts by 2 and refills from its own top two bits, while red
  // and blue shift by 3. Treating green as five bits wide would give another level than 134.
  const DecodedPicture c =
      Decode(SixteenBitWithFirstPixel({40, 16, 3, {0xF800, 0x07E0, 0x001F}, false, 8, 0}, p565));
  EXPECT_EQ(c.pixels[0], 0x0886F7u);
}

TEST_F(PictureDecodeTest, BmpPaletteIndicesBeyondThePaletteAreBlack) {
  // Two palette entries, indices 0..7 in the pixels: everything above 1 is black.
  for (int bpp : {4, 8}) {
    SCOPED_TRACE(bpp);
    // The pixels use eight indices while the palette declares two entries, black and white. The
    // white pixels prove that the palette is read at all; indices 2 to 7 must neither wrap round
    // nor pick up pixel bytes as colours.
    const DecodedPicture p = Decode(MakeBmp({40, bpp, 0, {}, false, 8, 2}));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int index = ColourIndex(x, y, 8);
        EXPECT_EQ(p.pixels[y * kWidth + x], index == 1 ? 0xFFFFFFu : 0u) << x << "," << y;
      }
  }
}

TEST_F(PictureDecodeTest, BmpPaletteCutShortByTheFileGivesBlackNotAnOverread) {
  // An 8-bit header whose pixels start right after it: the palette would run past a tiny file.
  Bytes b = MakeBmp({40, 8, 0, {}, false, 8, 0});
  const size_t rowBytes = 8;
  // What remains is the 54 header bytes and three rows of 8 bytes, 78 in all. A full palette of
  // 256 four-byte entries would reach from 54 to 1078.
  Bytes cut(b.begin(), b.begin() + 54);
  cut.insert(cut.end(), b.end() - rowBytes * kHeight, b.end());
  // The pixel offset and the file size must fit the shortened file, or it would be refused for
  // those and the palette lookup never reached.
  Put32(cut, 10, 54);
  Put32(cut, 2, static_cast<uint32_t>(cut.size()));
  const DecodedPicture p = Decode(cut);
  // The 24 pixel bytes double as the first six palette entries; entries past the buffer are black.
  ASSERT_EQ(p.width, kWidth);
  // Entry 7 would start at 54 + 7 * 4 = 82, past the end at 78. The width is asserted first
  // because a refused picture has no pixels to index.
  EXPECT_EQ(p.pixels[2 * kWidth + 3], 0u);  // index 7
}

TEST_F(PictureDecodeTest, BmpLastRowMayLackItsPadding) {
  Bytes b = MakeBmp({40, 24, 0, {}, false, 8, 0});
  // Only padding is lost, so every pixel is still there. The refusal case "cut in the last row"
  // drops three bytes, two of them pixel data.
  b.pop_back();  // 5 x 3 bytes = 15, one padding byte per row
  EXPECT_EQ(Decode(b).pixels, KnownPixels(8));
}

TEST_F(PictureDecodeTest, BmpRefusals) {
  struct Case { const char* name; Bytes bytes; };
  // The helpers take their bytes by value, so each case spoils its own copy and b24 and b8 stay
  // good for the next one.
  auto withField32 = [](Bytes b, size_t at, uint32_t v) { Put32(b, at, v); return b; };
  auto withField16 = [](Bytes b, size_t at, uint32_t v) { Put16(b, at, v); return b; };
  auto cut = [](Bytes b, size_t size) { b.resize(size); return b; };
  const Bytes b24 = MakeBmp({40, 24, 0, {}, false, 8, 0});
  const Bytes b8 = MakeBmp({40, 8, 0, {}, false, 8, 0});
  // Fields are patched at their BMP offsets: 10 start of pixels, 14 header size, 18 width, 22
  // height, 28 bits per pixel, 30 compression. A lying width of 6 needs rows of 20 bytes, 60 in
  // all, where the file holds 48. Height may be negative for top-down rows, but 0x80000000 has no
  // positive counterpart in 32 bits. 9000 x 9000 keeps both sides legal and breaks only the area
  // limit.
  const Case cases[] = {
      {"RLE8", MakeBmp({40, 8, 1, {}, false, 8, 0})},
      {"RLE4", MakeBmp({40, 4, 2, {}, false, 8, 0})},
      {"JPEG inside", withField32(b24, 30, 4)},
      {"PNG inside", withField32(b24, 30, 5)},
      {"bit fields on 24 bits", MakeBmp({40, 24, 3, {0xFF0000, 0xFF00, 0xFF}, false, 8, 0})},
      {"bit fields on 8 bits", withField32(b8, 30, 3)},
      {"non-contiguous mask", MakeBmp({40, 32, 3, {0xF0F000, 0xFF00, 0xFF}, false, 8, 0})},
      {"OS/2 Huffman", withField32(MakeBmp({64, 24, 0, {}, false, 8, 0}), 30, 3)},
      {"2 bits per pixel", withField16(b24, 28, 2)},
      {"unknown header size", withField32(b24, 14, 20)},
      {"zero width", withField32(b24, 18, 0)},
      {"negative width", withField32(b24, 18, static_cast<uint32_t>(-5))},
      {"zero height", withField32(b24, 22, 0)},
      {"most negative height", withField32(b24, 22, 0x80000000u)},
      {"16385 wide", withField32(b24, 18, 16385)},
      {"over 256 MiB", withField32(withField32(b24, 18, 9000), 22, 9000)},
      {"lying height", withField32(b24, 22, 100)},
      {"lying width", withField32(b24, 18, 6)},
      {"pixels past the end", withField32(b24, 10, static_cast<uint32_t>(b24.size()))},
      {"pixels inside the header", withField32(b24, 10, 20)},
      {"cut in the file header", cut(b24, 10)},
      {"cut in the info header", cut(b24, 30)},
      {"cut before the pixels", cut(b24, 54)},
      {"cut in the first row", cut(b24, 60)},
      {"cut in the last row", cut(b24, b24.size() - 3)},
      {"cut in the palette", cut(b8, 100)},
  };
  for (const Case& c : cases) EXPECT_TRUE(Refused(c.bytes)) << c.name;
}

// ---- PNG ----

struct PngCase {
  // The recipe goes to MakePng, and the decoded pixels must equal `expected`, one 0xRRGGBB value
  // each, row by row from the top.
  std::string name;
  PngRecipe recipe;
  std::vector<uint32_t> expected;
};

// The known colour picture written as RGB or RGBA samples at depth 8 or 16. A 16-bit sample puts
// the level in its high byte and a low byte that rounding would carry: only the high byte counts.
PngCase ColourPng(int colourType, int bitDepth, bool interlaced, bool gamma) {
  PngCase c;
  c.name = "colour type " + std::to_string(colourType) + " depth " + std::to_string(bitDepth) +
           (interlaced ? " interlaced" : "") + (gamma ? " with gAMA" : "");
  c.recipe.colourType = colourType;
  c.recipe.bitDepth = bitDepth;
  c.recipe.interlaced = interlaced;
  // A gAMA chunk must not change the colours: the expected pixels are the same with and without
  // it.
  c.recipe.gamma = gamma;
  c.expected = KnownPixels(8);
  for (int y = 0; y < kHeight; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t colour = c.expected[y * kWidth + x];
      for (int shift : {16, 8, 0}) {
        const uint32_t level = (colour >> shift) & 0xFF;
        // Scaling with rounding would turn 0x00FF into 1 and 0xFF00 into 254; taking the high byte
        // gives 0 and 255. This works because the known colours have no levels but 0 and 255.
        samples.push_back(bitDepth == 16 ? (level ? 0xFF00 : 0x00FF) : level);
      }
      // Odd columns are fully transparent and even ones half so, yet `expected` holds the plain
      // colours: alpha is dropped, neither blended nor used to blank a pixel.
      if (colourType & PNG_COLOR_MASK_ALPHA) samples.push_back(x % 2 ? 0 : (bitDepth == 16 ? 0x7FFF : 0x80));
    }
    c.recipe.rows.push_back(PackPngRow(samples, bitDepth));
  }
  return c;
}

// The known picture through a palette of the given depth, optionally with transparent entries.
PngCase PalettePng(int bitDepth, int colours, bool withAlpha) {
  // `colours` must not exceed what the depth can index: 2 at one bit, 4 at two bits, and 8 at the
  // greater depths used here.
  PngCase c;
  c.name = "palette depth " + std::to_string(bitDepth) + (withAlpha ? " with tRNS" : "");
  c.recipe.colourType = PNG_COLOR_TYPE_PALETTE;
  c.recipe.bitDepth = bitDepth;
  for (int i = 0; i < colours; ++i) {
    c.recipe.palette.push_back({static_cast<png_byte>(kCorners[i] >> 16),
                                static_cast<png_byte>(kCorners[i] >> 8), static_cast<png_byte>(kCorners[i])});
    // Transparency alternates between none of the colour and half of it, but the expected pixels
    // ignore it, just as for RGBA.
    if (withAlpha) c.recipe.paletteAlpha.push_back(i % 2 ? 0 : 128);
  }
  c.expected = KnownPixels(colours);
  for (int y = 0; y < kHeight; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < kWidth; ++x) samples.push_back(ColourIndex(x, y, colours));
    c.recipe.rows.push_back(PackPngRow(samples, bitDepth));
  }
  return c;
}

// A grey ramp: sample s of depth d stands for level s * 255 / (2^d - 1); 16-bit samples keep the high byte.
PngCase GreyPng(int bitDepth, bool withAlpha) {
  PngCase c;
  c.name = std::string("grey") + (withAlpha ? "+alpha" : "") + " depth " + std::to_string(bitDepth);
  c.recipe.colourType = withAlpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY;
  c.recipe.bitDepth = bitDepth;
  const uint32_t top = (1u << bitDepth) - 1;
  for (int y = 0; y < kHeight; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < kWidth; ++x) {
      // Multiplying by 37 scatters the samples over the range. At depth 4, pixel 1 gets 37 % 16 =
      // 5, level 5 * 255 / 15 = 85, expected as 0x555555. At depth 16, pixel 7 gets 259, whose
      // high byte is 1.
      const uint32_t s = static_cast<uint32_t>(x + y * kWidth) * 37 % (top + 1);
      const uint32_t level = bitDepth == 16 ? s >> 8 : s * 255 / top;
      c.expected.push_back(level * 0x010101);
      samples.push_back(s);
      if (withAlpha) samples.push_back(x % 2 ? 0 : top);
    }
    c.recipe.rows.push_back(PackPngRow(samples, bitDepth));
  }
  return c;
}

TEST_F(PictureDecodeTest, PngEveryColourTypeAndDepthGivesTheExpectedPixels) {
  std::vector<PngCase> cases = {
      ColourPng(PNG_COLOR_TYPE_RGB, 8, false, false),   ColourPng(PNG_COLOR_TYPE_RGB, 16, false, false),
      ColourPng(PNG_COLOR_TYPE_RGBA, 8, false, false),  ColourPng(PNG_COLOR_TYPE_RGBA, 16, false, false),
      ColourPng(PNG_COLOR_TYPE_RGB, 8, true, false),    ColourPng(PNG_COLOR_TYPE_RGBA, 16, true, false),
      ColourPng(PNG_COLOR_TYPE_RGB, 8, false, true),    PalettePng(1, 2, false),
      PalettePng(2, 4, false),                          PalettePng(4, 8, false),
      PalettePng(8, 8, false),                          PalettePng(8, 8, true),
      PalettePng(2, 4, true),                           GreyPng(1, false),
      GreyPng(2, false),                                GreyPng(4, false),
      GreyPng(8, false),                                GreyPng(16, false),
      GreyPng(8, true),                                 GreyPng(16, true),
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedPicture p = Decode(MakePng(c.recipe));
    EXPECT_EQ(p.width, kWidth);
    EXPECT_EQ(p.height, kHeight);
    EXPECT_EQ(p.pixels, c.expected);
  }
}

TEST_F(PictureDecodeTest, InterlacedPngMatchesTheSamePictureStraight) {
  // 13 x 11 reaches every one of the seven passes with partial blocks at the edges.
  PngRecipe straight;
  straight.width = 13;
  straight.height = 11;
  std::vector<uint32_t> expected;
  for (int y = 0; y < straight.height; ++y) {
    std::vector<uint32_t> samples;
    for (int x = 0; x < straight.width; ++x) {
      // Red grows with the column and green with the row, up to 228 and 230, so no two pixels are
      // alike and a pixel put in the wrong place by an interlace pass shows up.
      const uint32_t r = x * 19, g = y * 23, b = (x * 7) ^ (y * 11);
      samples.insert(samples.end(), {r, g, b & 0xFF});
      expected.push_back((r << 16) | (g << 8) | (b & 0xFF));
    }
    straight.rows.push_back(PackPngRow(samples, 8));
  }
  PngRecipe interlaced = straight;
  interlaced.interlaced = true;
  const Bytes a = MakePng(straight), b = MakePng(interlaced);
  // If the recipe's flag had no effect on the file, the second decode would merely repeat the
  // first and prove nothing about interlacing.
  ASSERT_NE(a, b);
  EXPECT_EQ(Decode(a).pixels, expected);
  EXPECT_EQ(Decode(b).pixels, expected);
}

// ---- JPEG ----

void ExpectNear(const DecodedPicture& p, int width, int height, uint32_t left, uint32_t right, int tolerance) {
  // The sizes are asserted before any pixel is indexed. A failed ASSERT leaves only this helper,
  // so the caller goes on to its next case.
  ASSERT_EQ(p.width, width);
  ASSERT_EQ(p.height, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The colours change at column 8, the edge of a JPEG block, so neither block has an edge
      // inside it that compression could smear.
      const uint32_t want = x < 8 ? left : right, got = p.pixels[y * width + x];
      for (int shift : {16, 8, 0}) {
        // Both channels become signed before the subtraction; in unsigned arithmetic 198 - 200
        // would wrap instead of giving -2.
        const int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
        ASSERT_LE(std::abs(d), tolerance) << x << "," << y << " got " << std::hex << got << " want " << want;
      }
    }
}

TEST_F(PictureDecodeTest, JpegFlatBlocksComeBackNearExact) {
  struct Case { const char* name; J_COLOR_SPACE space; bool progressive; std::vector<uint8_t> l, r; uint32_t wl, wr; };
  // Wanted colours are the samples in hex: 200, 40, 30 is 0xC8281E. For CMYK each channel is the
  // stored ink value times the stored black over 255, so 0, 0, 255 with black 128 gives blue 128,
  // or 0x80.
  const Case cases[] = {
      {"baseline colour", JCS_RGB, false, {200, 40, 30}, {20, 120, 220}, 0xC8281E, 0x1478DC},
      {"progressive colour", JCS_RGB, true, {200, 40, 30}, {20, 120, 220}, 0xC8281E, 0x1478DC},
      {"baseline grey", JCS_GRAYSCALE, false, {30}, {220}, 0x1E1E1E, 0xDCDCDC},
      {"progressive grey", JCS_GRAYSCALE, true, {30}, {220}, 0x1E1E1E, 0xDCDCDC},
      // Adobe CMYK is stored inverted (255 = no ink): red, then a half-dark blue.
      {"Adobe CMYK", JCS_CMYK, false, {255, 0, 0, 255}, {0, 0, 255, 128}, 0xFF0000, 0x000080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JpegRecipe r = TwoBlockJpeg(c.space, c.l, c.r);
    r.progressive = c.progressive;
    ExpectNear(Decode(MakeJpeg(r)), 16, 8, c.wl, c.wr, 3);
  }
}

TEST_F(PictureDecodeTest, JpegOddSizeAndStrayBytesBeforeAMarker) {
  // 13 x 5 is not a whole number of blocks; three stray bytes before the frame header are tolerated.
  JpegRecipe r;
  r.width = 13;
  r.height = 5;
  r.space = JCS_GRAYSCALE;
  r.samples.assign(13 * 5, 90);
  Bytes b = MakeJpeg(r);
  // The search starts behind the two-byte start marker and looks for the baseline frame header, FF
  // C0. The break is essential: the insertion pushes that marker three bytes on, where the loop
  // would meet it again and insert without end.
  for (size_t i = 2; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b.insert(b.begin() + i, {0x00, 0x11, 0x22});
      break;
    }
  const DecodedPicture p = Decode(b);
  ASSERT_EQ(p.width, 13);
  ASSERT_EQ(p.height, 5);
  // One grey level throughout must come back exactly, 90 being 0x5A, also in the blocks that 13 x
  // 5 only partly fills.
  for (uint32_t px : p.pixels) EXPECT_EQ(px, 0x5A5A5Au);
}

// ---- Choice of decoder and refusals common to all formats ----

Bytes SampleJpeg() { return MakeJpeg(TwoBlockJpeg(JCS_RGB, {10, 20, 30}, {40, 50, 60})); }
Bytes SamplePng() { return MakePng(ColourPng(PNG_COLOR_TYPE_RGB, 8, false, false).recipe); }

TEST_F(PictureDecodeTest, JpegAndPngOnlyAmongTheFormatsAsked) {
  const Bytes bmp = MakeBmp({}), jpeg = SampleJpeg(), png = SamplePng();
  // The first flag admits JPEG and the second PNG. BMP has none, as it is accepted even when both
  // are off.
  const PictureFormats bmpOnly{}, pngToo{false, true};
  EXPECT_FALSE(Refused(bmp, bmpOnly));
  EXPECT_TRUE(Refused(jpeg, bmpOnly));
  EXPECT_TRUE(Refused(png, bmpOnly));
  EXPECT_TRUE(Refused(jpeg, pngToo));
  EXPECT_FALSE(Refused(png, pngToo));
  EXPECT_FALSE(Refused(jpeg, kEveryPictureFormat));
  EXPECT_FALSE(Refused(png, kEveryPictureFormat));
}

// A run loads BMP only until start-up adds the decoders; the next run starts without them again.
TEST_F(PictureDecodeTest, ARunLoadsJpegAndPngOnceTheirDecodersAreAdded) {
  const std::string jpeg = testsupport::ProgramFolder().Write("added.jpg.scr", SampleJpeg());
  const std::string png = testsupport::ProgramFolder().Write("added.png.scr", SamplePng());
  {
    // The inner block ends this run, along with the decoders added to it, before `next` begins.
    RunContext run;
    EXPECT_FALSE(LoadPicture(1, jpeg.c_str(), kLoadOrdinary));
    EXPECT_FALSE(LoadPicture(2, png.c_str(), kLoadOrdinary));
    AddPngDecoder();
    // JPEG is tried again after PNG alone was added: each decoder admits its own format only.
    EXPECT_FALSE(LoadPicture(1, jpeg.c_str(), kLoadOrdinary));
    EXPECT_TRUE(LoadPicture(2, png.c_str(), kLoadOrdinary));
    AddJpegDecoder();
    EXPECT_TRUE(LoadPicture(1, jpeg.c_str(), kLoadOrdinary));
  }
  RunContext next;
  EXPECT_FALSE(LoadPicture(1, jpeg.c_str(), kLoadOrdinary));
  EXPECT_FALSE(LoadPicture(2, png.c_str(), kLoadOrdinary));
}

TEST_F(PictureDecodeTest, AFileStartingWithBmIsOnlyEverABmp) {
  // A PNG whose first two bytes were overwritten by "BM" is not offered to the PNG decoder.
  Bytes png = SamplePng();
  // Everything behind the first two bytes is still a good PNG, and Refused allows every format, so
  // the file would be accepted if a failed BMP attempt fell through to the PNG decoder.
  png[0] = 'B';
  png[1] = 'M';
  EXPECT_TRUE(Refused(png));
}

// Rewrites the IHDR size of a PNG and its checksum.
Bytes PngWithSize(Bytes b, uint32_t width, uint32_t height) {
  // PNG stores numbers with the high byte first: 300 becomes 00 00 01 2C.
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (24 - 8 * i)) & 0xFF;
  };
  put(16, width);
  put(20, height);
  // The checksum at 29 covers the 17 bytes from 12 on, the chunk's type and its 13 data bytes, so
  // it has to be computed after both sizes are in place. With a stale checksum the file would be
  // refused for that, and the size checks would go untested.
  put(29, static_cast<uint32_t>(crc32(0, b.data() + 12, 17)));
  return b;
}

// Rewrites the frame size in a JPEG's SOF0 or SOF2 header.
Bytes JpegWithSize(Bytes b, uint16_t width, uint16_t height) {
  // Behind the marker come two length bytes and one for the precision, then height before width,
  // high byte first: 20000 is 4E 20. JPEG has no checksum to renew. The bound i + 9 keeps all the
  // writes inside the buffer.
  for (size_t i = 2; i + 9 < b.size(); ++i)
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      b[i + 5] = height >> 8, b[i + 6] = height & 0xFF;
      b[i + 7] = width >> 8, b[i + 8] = width & 0xFF;
      break;
    }
  return b;
}

TEST_F(PictureDecodeTest, DamagedPngAndJpegAreRefused) {
  struct Case { std::string name; Bytes bytes; };
  auto cut = [](Bytes b, size_t size) { b.resize(size); return b; };
  const Bytes png = SamplePng(), jpeg = SampleJpeg();
  JpegRecipe progressiveRecipe = TwoBlockJpeg(JCS_RGB, {10, 20, 30}, {40, 50, 60});
  progressiveRecipe.progressive = true;
  const Bytes progressive = MakeJpeg(progressiveRecipe);
  Bytes badCrc = png;
  // The closing IEND chunk takes the last 12 bytes and the IDAT checksum the 4 before it, so 20
  // from the end is still compressed data.
  badCrc[png.size() - 20] ^= 0x40;  // inside the IDAT data: its checksum no longer matches
  // The lying sizes pass the limits but promise more than the data holds, 300 rows against 3 for
  // instance. The others break a limit: 20000 x 1 by its side, 9000 x 9000 by its area.
  std::vector<Case> cases = {
      {"PNG lying height", PngWithSize(png, kWidth, 300)},
      {"PNG lying width", PngWithSize(png, 300, kHeight)},
      {"PNG 20000 wide", PngWithSize(png, 20000, 1)},
      {"PNG over 256 MiB", PngWithSize(png, 9000, 9000)},
      {"PNG zero height", PngWithSize(png, kWidth, 0)},
      {"PNG bad data checksum", badCrc},
      {"JPEG lying height", JpegWithSize(jpeg, 16, 64)},
      {"JPEG 20000 wide", JpegWithSize(jpeg, 20000, 8)},
      {"JPEG over 256 MiB", JpegWithSize(jpeg, 9000, 9000)},
      {"progressive JPEG over 256 MiB", JpegWithSize(progressive, 9000, 9000)},
      {"JPEG zero height", JpegWithSize(jpeg, 16, 0)},
  };
  // The cuts fall inside the signature, right behind it, between width and height, after the whole
  // IHDR chunk, midway, and one byte short of the end. The last has all its pixels and must still
  // be refused.
  for (size_t at : {size_t{2}, size_t{8}, size_t{20}, size_t{33}, png.size() / 2, png.size() - 1})
    cases.push_back({"PNG cut at " + std::to_string(at), cut(png, at)});
  // Leaving off the last two bytes removes just the end marker. libjpeg on its own only warns
  // about an early end and fills in the rest, so these cases insist on a refusal where a picture
  // could still be had.
  for (size_t at : {size_t{2}, size_t{3}, size_t{20}, jpeg.size() / 2, jpeg.size() - 2})
    cases.push_back({"JPEG cut at " + std::to_string(at), cut(jpeg, at)});
  for (size_t at : {progressive.size() / 2, progressive.size() - 2})
    cases.push_back({"progressive JPEG cut at " + std::to_string(at), cut(progressive, at)});
  for (const Case& c : cases) EXPECT_TRUE(Refused(c.bytes)) << c.name;
}

TEST_F(PictureDecodeTest, EmptyAndGarbageInputAreRefused) {
  // The inputs grow from nothing to a bare format signature, so a check of the opening bytes or a
  // header read that ignores the size would run past the buffer.
  EXPECT_TRUE(Refused(nullptr, 0));
  const uint8_t one[] = {'B'};
  EXPECT_TRUE(Refused(one, 1));
  const uint8_t bm[] = {'B', 'M'};
  EXPECT_TRUE(Refused(bm, 2));
  const uint8_t soi[] = {0xFF, 0xD8};
  EXPECT_TRUE(Refused(soi, 2));
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(Refused(signature, 8));

  // Pseudo-random bytes, bare and behind each format's opening bytes.
  uint32_t seed = 12345;
  for (size_t size : {size_t{16}, size_t{100}, size_t{4096}}) {
    Bytes garbage(size);
    // The seed is fixed, so a failure can be repeated, and it carries over from one size to the
    // next. The top byte is used because the low bits of such a generator repeat after a short
    // cycle.
    for (uint8_t& v : garbage) v = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    const Bytes openings[] = {{}, {'B', 'M'}, {0xFF, 0xD8}, {0xFF, 0xD8, 0xFF, 0xDB}, Bytes(signature, signature + 8)};
    for (const Bytes& opening : openings) {
      Bytes b = garbage;
      // The opening overwrites the first bytes and the size stays the same; the longest is 8 bytes
      // and the smallest buffer 16. The empty opening leaves the garbage bare.
      std::copy(opening.begin(), opening.end(), b.begin());
      EXPECT_TRUE(Refused(b)) << size << " bytes behind " << opening.size() << " opening bytes";
    }
  }
}

}  // namespace
