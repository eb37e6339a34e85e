// Photo decoding for the kit: the show's JPEG and BMP decoders, libpng's RGBA reader (the show's
// own PNG decoder drops transparency), libheif and libwebp where found; orientation through libexif.
#include "tools/content/kit/PhotoRead.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include <libexif/exif-data.h>

#if GIFT_HAVE_HEIF
#include <libheif/heif.h>
#endif
#if GIFT_HAVE_WEBP
#include <webp/decode.h>
#include <webp/demux.h>
#endif

#include "platform/decode/PictureDecode.h"
#include "platform/files/DataFile.h"
#include "tools/content/kit/PhotoFitting.h"

namespace {

// Turns a photo file into upright 0xRRGGBB pixels, with a separate opacity picture where the file
// has transparency. ReadPhoto loads the bytes, sniffs the format from them, asks
// CanReadPhotoFormat, and hands them to one decoder. The PNG, HEIF and WebP decoders all end in
// FromRgba, which lays the picture over black and keeps the alpha apart. Any EXIF orientation
// found on the way is applied last, to picture and opacity alike, and the caller's Photo is
// written only when everything succeeded.
bool Starts(const uint8_t* b, size_t size, size_t at, const char* magic) {
  const size_t n = std::strlen(magic);
  return size >= at + n && std::memcmp(b + at, magic, n) == 0;
}

// Splits RGBA rows into the picture over black and, when any pixel is not solid, the opacity.
Photo FromRgba(const uint8_t* rgba, int width, int height, size_t stride) {
  Photo photo;
  photo.picture.width = width;
  photo.picture.height = height;
  photo.picture.pixels.resize(static_cast<size_t>(width) * height);
  bool solid = true;
  // The break leaves only the inner loop; the test of solid in this condition ends the outer one
  // at the first pixel whose alpha is not 255.
  for (int y = 0; y < height && solid; ++y)
    for (int x = 0; x < width; ++x)
      if (rgba[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + 3] != 255) {
        solid = false;
        break;
      }
  // A solid picture keeps an opacity of width 0, which is how ReadPhoto and the fitting code
  // recognise that there is nothing to blend.
  if (!solid) {
    photo.opacity.width = width;
    photo.opacity.height = height;
    photo.opacity.pixels.resize(photo.picture.pixels.size());
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      const uint32_t a = p[3];
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      // At alpha 255 the value comes back unchanged, so solid pixels lose nothing.
      const auto over = [a](uint32_t v) { return (v * a + 127) / 255; };
      photo.picture.pixels[static_cast<size_t>(y) * width + x] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
      // Alpha is repeated in all three channels so that the opacity can be turned, cropped and
      // resampled as an ordinary grey picture.
      if (!solid) photo.opacity.pixels[static_cast<size_t>(y) * width + x] = a << 16 | a << 8 | a;
    }
  }
  return photo;
}

bool DecodePngRgba(const std::vector<uint8_t>& bytes, Photo& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // Only the header has been read so far, so an excessive size is refused before the pixel buffer
  // is allocated. Leaving early means freeing what libpng holds.
  if (!PictureSizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, which works out the bytes per pixel from it.
  // libpng then converts palette, grey and 16-bit files to 8-bit RGBA, with alpha 255 where the
  // file has none.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, the same stride that PNG_IMAGE_ROW_STRIDE gives
  // FromRgba below.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out = FromRgba(rgba.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                 PNG_IMAGE_ROW_STRIDE(image));
  return true;
}

#if GIFT_HAVE_HEIF
// libheif turns the picture by the file's own rotation and mirroring boxes; the EXIF orientation
// a phone also writes describes the same turn, so it is not applied again.
bool DecodeHeif(const std::vector<uint8_t>& bytes, Photo& out, std::string& error) {
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  bool ok = false;
  // The context refers to the caller's bytes rather than a copy, so they must outlive it; it is
  // freed before this function returns. Each later step runs only while e is Ok, so e keeps the
  // first failure.
  heif_error e = heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr);
  if (e.code == heif_error_Ok) e = heif_context_get_primary_image_handle(context, &handle);
  if (e.code == heif_error_Ok) {
    // The size is checked on the handle, before decoding allocates the pixels. This refusal leaves
    // e at Ok, so it sets its own error text, which the general message below does not replace.
    if (!PictureSizeAllowed(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle))) {
      error = "too large to be read";
    } else {
      e = heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
      if (e.code == heif_error_Ok) {
        int stride = 0;
        // Rows may be padded, so the stride can exceed width * 4 and has to be passed on as
        // libheif reports it.
        const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        const int w = heif_image_get_width(image, heif_channel_interleaved);
        const int h = heif_image_get_height(image, heif_channel_interleaved);
        if (plane != nullptr && w > 0 && h > 0) {
          out = FromRgba(plane, w, h, static_cast<size_t>(stride));
          ok = true;
        }
      }
    }
  }
  if (!ok && error.empty())
    error = std::string("cannot be decoded (") + (e.message != nullptr ? e.message : "damaged") + ")";
  // Success and failure both come through here. The image and the handle may still be null if an
  // earlier step failed, and the context goes last.
  if (image != nullptr) heif_image_release(image);
  if (handle != nullptr) heif_image_handle_release(handle);
  heif_context_free(context);
  return ok;
}
#endif

#if GIFT_HAVE_WEBP
bool DecodeWebp(const std::vector<uint8_t>& bytes, Photo& out, int& orientation) {
  int w = 0, h = 0;
  // WebPGetInfo reads only the header, so the size limit applies before WebPDecodeRGBA allocates.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h) || !PictureSizeAllowed(w, h)) return false;
  uint8_t* rgba = WebPDecodeRGBA(bytes.data(), bytes.size(), &w, &h);
  if (rgba == nullptr) return false;
  out = FromRgba(rgba, w, h, static_cast<size_t>(w) * 4);
  // FromRgba has copied the pixels by now; the buffer belongs to libwebp's allocator and needs
  // WebPFree.
  WebPFree(rgba);
  orientation = 1;
  const WebPData data{bytes.data(), bytes.size()};
  // The demuxer serves only to find the EXIF chunk. If it fails or there is no such chunk, the
  // decoded picture still counts and orientation stays 1.
  WebPDemuxer* demux = WebPDemux(&data);
  if (demux != nullptr) {
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
      // The chunk's bytes are copied and used before the iterator is released, and the iterator is
      // released before its demuxer is deleted.
      orientation = PhotoOrientation(std::vector<uint8_t>(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size));
      WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
  }
  return true;
}
#endif

// Dropping the opacity is enough to flatten, as the picture is over black already: see-through
// parts stay black.
Artwork Flatten(Photo&& photo) { return std::move(photo.picture); }

}  // namespace

// Checks look no further than byte 12, so the 32-byte head that ListPhotos reads gives the same
// answer as the whole file. Each check tests the size first, so short or empty input ends as
// unknown.
PhotoFormat SniffPhotoFormat(const uint8_t* b, size_t size) {
  if (size >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PhotoFormat::jpeg;
  if (Starts(b, size, 0, "\x89PNG\r\n\x1a\n")) return PhotoFormat::png;
  if (Starts(b, size, 0, "BM")) return PhotoFormat::bmp;
  if (Starts(b, size, 0, "GIF87a") || Starts(b, size, 0, "GIF89a")) return PhotoFormat::gif;
  if (Starts(b, size, 0, "II*") || Starts(b, size, 0, "MM\0*")) return PhotoFormat::tiff;
  if (Starts(b, size, 0, "RIFF") && Starts(b, size, 8, "WEBP")) return PhotoFormat::webp;
  // The first four bytes are the box's length, which varies, so the match starts at byte 4. Bytes
  // 8 to 11 hold the major brand, the only one consulted; an MP4 video with brand "isom" therefore
  // falls through to unknown.
  if (Starts(b, size, 4, "ftyp") && size >= 12) {
    for (const char* brand : {"avif", "avis"})
      if (Starts(b, size, 8, brand)) return PhotoFormat::avif;
    for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"})
      if (Starts(b, size, 8, brand)) return PhotoFormat::heic;
  }
  return PhotoFormat::unknown;
}

const char* PhotoFormatName(PhotoFormat format) {
  switch (format) {
    case PhotoFormat::jpeg: return "JPEG";
    case PhotoFormat::png: return "PNG";
    case PhotoFormat::bmp: return "BMP";
    case PhotoFormat::heic: return "HEIC";
    case PhotoFormat::avif: return "AVIF";
    case PhotoFormat::webp: return "WebP";
    case PhotoFormat::gif: return "GIF";
    case PhotoFormat::tiff: return "TIFF";
    case PhotoFormat::unknown: break;
  }
  return "unknown";
}

bool CanReadPhotoFormat(PhotoFormat format) {
  switch (format) {
    case PhotoFormat::jpeg:
    case PhotoFormat::png:
    case PhotoFormat::bmp:
      return true;
#if GIFT_HAVE_HEIF
    // Having libheif is not enough: its decoders can be separate plugins, so the library is asked
    // at run time, for HEVC and AV1 separately.
    case PhotoFormat::heic: return heif_have_decoder_for_format(heif_compression_HEVC) != 0;
    case PhotoFormat::avif: return heif_have_decoder_for_format(heif_compression_AV1) != 0;
#endif
#if GIFT_HAVE_WEBP
    case PhotoFormat::webp: return true;
#endif
    default: return false;
  }
}

std::string WhyNotReadable(PhotoFormat format) {
  // A readable format gives an empty string, so callers test CanReadPhotoFormat before using the
  // text.
  if (CanReadPhotoFormat(format)) return {};
  const std::string name = PhotoFormatName(format);
  switch (format) {
    case PhotoFormat::heic:
    case PhotoFormat::avif:
      return "a " + name + " photo, and this giftshow-make was built without a " + name +
             " reader (libheif): save it as JPEG";
    case PhotoFormat::webp:
      return "a WebP picture, and this giftshow-make was built without libwebp: save it as JPEG";
    case PhotoFormat::gif:
    case PhotoFormat::tiff:
      return "a " + name + " picture: save it as JPEG or PNG";
    default:
      return "not a picture";
  }
}

int PhotoOrientation(const std::vector<uint8_t>& bytes) {
  // The signature tests below compare up to four bytes. 1 means already upright and is the answer
  // whenever no usable orientation is found.
  if (bytes.size() < 4) return 1;
  std::vector<uint8_t> exif;
  // Points at the caller's bytes unless a header has to be put in front, so a whole JPEG is not
  // copied just to read one tag.
  const std::vector<uint8_t>* block = &bytes;
  // A bare TIFF header (as WebP's EXIF chunk holds it) gets the marker libexif looks for.
  if (std::memcmp(bytes.data(), "II*", 3) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0) {
    static const uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    exif.assign(kExifHeader, kExifHeader + 6);
    exif.insert(exif.end(), bytes.begin(), bytes.end());
    block = &exif;
  }
  ExifData* data = exif_data_new_from_data(block->data(), static_cast<unsigned int>(block->size()));
  if (data == nullptr) return 1;
  int orientation = 1;
  ExifEntry* entry = exif_data_get_entry(data, EXIF_TAG_ORIENTATION);
  // The entry comes from the file, so its type, count and size are checked before exif_get_short
  // reads two bytes from it.
  if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
      entry->data != nullptr && entry->size >= 2) {
    // The byte order is the EXIF block's own: the bytes 00 06 mean 6 in a big-endian block but
    // 1536 in a little-endian one.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
    if (value >= 1 && value <= 8) orientation = value;
  }
  // The entry belongs to data and is gone after this, so the value is taken out first.
  exif_data_unref(data);
  return orientation;
}

bool ReadPhoto(const std::string& path, Photo& out, std::string& error) {
  std::vector<uint8_t> bytes;
  switch (ReadDataFile(path.c_str(), kMaxPictureFileBytes, bytes)) {
    case DataFileRead::kRead:
      break;
    case DataFileRead::kTooLarge:
      error = "too large to be read";
      return false;
    case DataFileRead::kCannotOpen:
      error = "cannot be opened (missing, not a regular file, or no permission)";
      return false;
  }
  const PhotoFormat format = SniffPhotoFormat(bytes.data(), bytes.size());
  if (!CanReadPhotoFormat(format)) {
    error = WhyNotReadable(format);
    return false;
  }
  // Worded to follow a file name, as in "is a PNG that cannot be read"; the decoders that return
  // only true or false share it.
  const std::string damaged = std::string("is a ") + PhotoFormatName(format) +
                              " that cannot be read (damaged, truncated or too large)";
  int orientation = 1;
  Photo photo;
  switch (format) {
    case PhotoFormat::jpeg:
    case PhotoFormat::bmp: {
      // The show's own decoders, called directly: photos may be read on several threads at once.
      DecodedPicture decoded;
      const bool ok = format == PhotoFormat::jpeg ? DecodeJpeg(bytes.data(), bytes.size(), decoded)
                                                  : DecodeBmp(bytes.data(), bytes.size(), decoded);
      if (!ok) {
        error = damaged;
        return false;
      }
      photo.picture.width = decoded.width;
      photo.picture.height = decoded.height;
      photo.picture.pixels = std::move(decoded.pixels);
      // Clears the top byte, so these pixels have the same 0xRRGGBB form that FromRgba produces.
      for (uint32_t& p : photo.picture.pixels) p &= 0xFFFFFF;
      if (format == PhotoFormat::jpeg) orientation = PhotoOrientation(bytes);
      break;
    }
    case PhotoFormat::png:
      if (!DecodePngRgba(bytes, photo)) {
        error = damaged;
        return false;
      }
      break;
#if GIFT_HAVE_HEIF
    case PhotoFormat::heic:
    case PhotoFormat::avif:
      if (!DecodeHeif(bytes, photo, error)) {
        // DecodeHeif's text is a phrase such as "too large to be read", completed here with the
        // format's name.
        error = std::string("is a ") + PhotoFormatName(format) + " that " + error;
        return false;
      }
      break;
#endif
#if GIFT_HAVE_WEBP
    case PhotoFormat::webp:
      if (!DecodeWebp(bytes, photo, orientation)) {
        error = damaged;
        return false;
      }
      break;
#endif
    default:
      error = WhyNotReadable(format);
      return false;
  }
  // Picture and opacity must turn together, or alpha would land on the wrong pixels. Orientations
  // 5 to 8 also swap the sides: 4000 x 3000 with orientation 6 becomes 3000 x 4000.
  if (orientation > 1) {
    photo.picture = Upright(photo.picture, orientation);
    if (photo.opacity.width > 0) photo.opacity = Upright(photo.opacity, orientation);
  }
  out = std::move(photo);
  return true;
}

// For callers with no use for transparency; like the overload above, it leaves out untouched on
// failure.
bool ReadPhoto(const std::string& path, Artwork& out, std::string& error) {
  Photo photo;
  if (!ReadPhoto(path, photo, error)) return false;
  out = Flatten(std::move(photo));
  return true;
}
