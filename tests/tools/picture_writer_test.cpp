// The generator's encoders: each format decodes back through our own loaders to what was written.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/decode/PictureDecode.h"
#include "platform/Presentation.h"
#include "tools/content/writers/Artwork.h"
#include "tools/content/writers/PictureWriter.h"

namespace {

// An odd-sized picture (rows need padding in BMP) of smooth colours with a few exact ones.
Artwork Fixture(int width, int height) {
  Artwork art = MakeArtwork(width, height, {});
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      SetPixel(art, x, y,
               {static_cast<float>(x * 255 / (width - 1)),
                static_cast<float>(y * 255 / (height - 1)), 90});
    }
  }
  art.pixels[0] = 0;
  art.pixels[1] = 0xFEFEFE;
  return art;
}

TEST(PictureWriter, EveryFormatDecodesBackThroughOurLoaders) {
  struct Case {
    PictureFormat format;
    int tolerance;  // largest channel difference allowed (JPEG: the black and key pixels blur)
  };
  for (const Case c : {Case{PictureFormat::Png, 0}, Case{PictureFormat::Bmp24, 0},
                       Case{PictureFormat::Bmp8, 0}, Case{PictureFormat::Jpeg, 64}}) {
    SCOPED_TRACE(static_cast<int>(c.format));
    // 13 x 7: 39 bytes a row in 24-bit BMP and 13 in 8-bit, both padded to 4; few enough colours.
    const Artwork art = Fixture(13, 7);
    const std::vector<uint8_t> bytes = EncodePicture(art, c.format);
    ASSERT_FALSE(bytes.empty());
    DecodedPicture out;
    ASSERT_TRUE(DecodePicture(bytes.data(), bytes.size(), kEveryPictureFormat, out));
    ASSERT_EQ(out.width, 13);
    ASSERT_EQ(out.height, 7);
    int worst = 0;
    for (size_t i = 0; i < art.pixels.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        const int a = (art.pixels[i] >> shift) & 255, b = (out.pixels[i] >> shift) & 255;
        worst = std::max(worst, std::abs(a - b));
      }
    }
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST(PictureWriter, PaletteFormatsRefuseMoreThan256Colours) {
  Artwork art = MakeArtwork(300, 1, {});
  for (int x = 0; x < 300; ++x) art.pixels[x] = static_cast<uint32_t>(x);
  EXPECT_TRUE(EncodeBmp8(art).empty());
  EXPECT_TRUE(EncodePalettePng(art).empty());
  art.pixels[299] = 0;  // 299 colours still
  EXPECT_TRUE(EncodeBmp8(art).empty());
  art.pixels.resize(256);
  art.width = 256;
  EXPECT_FALSE(EncodeBmp8(art).empty());
}

TEST(PictureWriter, OutputDependsOnlyOnThePicture) {
  const Artwork art = Fixture(31, 17);
  for (PictureFormat f :
       {PictureFormat::Png, PictureFormat::Jpeg, PictureFormat::Bmp8, PictureFormat::Bmp24}) {
    EXPECT_EQ(EncodePicture(art, f), EncodePicture(art, f));
  }
  Artwork changed = art;
  changed.pixels[40] ^= 0x010000;
  EXPECT_NE(EncodePng(art), EncodePng(changed));
}

}  // namespace
