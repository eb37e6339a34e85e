// The pictures of a show folder: each catalogue name read and decoded by the show's own decoders,
// a reason in plain words when one cannot be, and what its size means on screen.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/decode/PictureDecode.h"
#include "platform/decode/PictureHeader.h"
#include "platform/files/CodePage1251.h"
#include "platform/files/DataFile.h"
#include "platform/files/Utf8Path.h"
#include "platform/Presentation.h"
#include "show/Catalogue.h"
#include "tools/check/FolderFiles.h"
#include "tools/check/FolderReport.h"

namespace {

// Compares the folder's pictures with the catalogue in both directions. CheckPictures reads and
// decodes each catalogued file; a failure is explained from the raw bytes together with the
// picture's part in the show, and a success gets hints about its size. Glyphs that decode are
// marked in report.glyphLoads, which the text check reads to find gaps, so the pictures must be
// checked before the text. Last, the folder is listed for ".scr" files that no catalogue entry
// names.
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kSlotWidth = 50;        // the scroller's slots, pixels apart
constexpr int kCreditMaxHeight = 58;  // a taller credit is dropped while its bottom still shows
constexpr int kLastCredit = 23;            // it stops with its top edge at y = 400 and stays
constexpr int kLastCreditMaxHeight = 80;   // rows of the last credit above the screen's bottom

// Only the top byte needs the cast: shifted by 24 as a plain int it could run into the sign bit.
// The caller must make sure that four bytes are there.
uint32_t U32le(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t U32be(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The 64-bit parameters hold the full unsigned 32-bit sizes a PNG header can declare.
std::string Size(int64_t w, int64_t h) { return std::to_string(w) + " × " + std::to_string(h); }

// Why the show's decoders refuse the bytes, in plain words.
std::string WhyNotDecoded(const std::vector<uint8_t>& b) {
  if (b.empty()) return "the file is empty";
  const char* format = PictureFormatName(b);
  int64_t w = 0, h = 0;
  if (format == nullptr) {
    // Each length test stands before its memcmp, so a file of a few bytes is never read past its
    // end.
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
      return "a GIF picture; the show reads PNG, JPEG and uncompressed BMP only";
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0)
      return "a WebP picture; the show reads PNG, JPEG and uncompressed BMP only";
    if (b.size() >= 4 && (std::memcmp(b.data(), "II*\0", 4) == 0 || std::memcmp(b.data(), "MM\0*", 4) == 0))
      return "a TIFF picture; the show reads PNG, JPEG and uncompressed BMP only";
    return "not a picture (the show reads PNG, JPEG and uncompressed BMP, recognised by content)";
  }
  const std::string name = format;
  if (name == "BMP") {
    // 26 bytes are the 14-byte file header and the smallest, 12-byte, information header.
    if (b.size() < 26) return "a truncated BMP";
    const uint32_t header = U32le(&b[14]);
    // From a 40-byte header on, width, height and compression are 32-bit fields at 18, 22 and 30.
    // The last of them ends at byte 34, which is the 14 + 20 tested here. With a smaller header w
    // and h stay 0 and the size test below is passed over.
    if (header >= 40 && b.size() >= 14 + 20) {
      w = static_cast<int32_t>(U32le(&b[18]));
      // A BMP stores a negative height when its rows run from the top down, so 0xFFFFFE20 is read
      // as -480 and becomes 480. Widening to 64 bits first keeps the lowest 32-bit value from
      // overflowing in abs.
      h = std::abs(static_cast<int64_t>(static_cast<int32_t>(U32le(&b[22]))));
      const uint32_t compression = U32le(&b[30]);
      if (compression == 1 || compression == 2) return "a compressed (run-length) BMP; save it uncompressed";
      if (compression == 4 || compression == 5) return "a BMP holding a JPEG or PNG inside; save it uncompressed";
      // 0 is plain pixels and 3 is plain pixels with colour masks; neither is compressed.
      if (compression != 0 && compression != 3) return "a compressed BMP; save it uncompressed";
    }
  } else if (name == "PNG") {
    if (b.size() >= 24) {
      // The first chunk's data starts at 16, after the 8-byte signature and the chunk's length and
      // type, and opens with width and height in big-endian order.
      w = U32be(&b[16]);
      h = U32be(&b[20]);
    }
  } else if (!JpegDeclaredSize(b, w, h)) {
    return "a truncated or damaged JPEG (no frame header)";
  }
  // Two zeros mean that no size could be read, which says nothing about the limit, so such a file
  // falls through to the general answer.
  if ((w != 0 || h != 0) && !PictureSizeAllowed(w, h)) {
    // The byte limit is divided by four bytes a pixel and by 1024 * 1024, so a limit of 64 MiB
    // would read as 16 million pixels.
    return "too large: " + Size(w, h) + " pixels; the show takes at most " +
           std::to_string(kMaxPictureSide) + " a side and " +
           std::to_string(kMaxPictureBytes / (1024 * 1024 * 4)) + " million pixels";
  }
  return "a truncated or damaged " + name;
}

// The picture number carries a meaning that depends on the role: a glyph's is its code page 1251
// byte, while backgrounds and credits are counted from an offset.
std::string RoleWords(const CataloguePicture& p) {
  switch (p.role) {
    case PictureRole::swingCard: return "the card that swings and drifts away";
    case PictureRole::rose: return "the rose of the opening spiral";
    case PictureRole::pulse: return "the centre picture that pulses on the beats";
    case PictureRole::star: return "a star of the bursts";
    case PictureRole::glyph:
    case PictureRole::extraGlyph: {
      const uint32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(p.picture));
      return "the scroller's letter \"" + Utf8Of(cp) + "\"";
    }
    case PictureRole::background:
      // Number 260 is the first background, so 261 gives 261 - 259, "background 2".
      return p.picture == 260 ? "the first background" : "background " + std::to_string(p.picture - 259);
    case PictureRole::farewellBackground: return "the farewell background";
    case PictureRole::petal: return "a falling petal";
    // Credits are counted from picture 5, which gives "credit 1".
    case PictureRole::credit: return "credit " + std::to_string(p.picture - 4) + " of the roll";
  }
  return "";
}

// What a missing or unreadable picture means in the show.
std::string WhenAbsent(const CataloguePicture& p) {
  switch (p.role) {
    case PictureRole::glyph: return "its letter shows as a gap";
    case PictureRole::background: return "that stage of the backgrounds stays black";
    case PictureRole::credit: return "the roll shows a star picture left from the greeting in its place";
    case PictureRole::petal: return "those petals show the greeting's pulse picture or nothing";
    // An extra glyph gets these words only when its file is there but cannot be used, because
    // CheckPictures passes over a missing one.
    default: return "nothing is drawn in its place";
  }
}

bool HasPixel(const DecodedPicture& d, uint32_t colour) {
  // The top byte of each pixel is masked off, so only the three colour bytes decide. The colour
  // asked for must have a zero top byte to match at all.
  return std::any_of(d.pixels.begin(), d.pixels.end(),
                     [colour](uint32_t p) { return (p & 0xFFFFFF) == colour; });
}

// Hints about how the picture will look in its role.
void SizeHints(const CataloguePicture& p, const DecodedPicture& d, FolderReport& r) {
  const std::string size = Size(d.width, d.height);
  switch (p.role) {
    case PictureRole::background:
    case PictureRole::farewellBackground:
      // One short side is enough: 800 × 400 gets this hint and not the one for a picture larger
      // than the screen.
      if (d.width < kScreenW || d.height < kScreenH) {
        r.Add("pictures", Severity::hint, p.file,
              size + " will not cover the 640 × 480 screen: the rest of the screen shows what was there before");
      } else if (d.width > kScreenW || d.height > kScreenH) {
        r.Add("pictures", Severity::hint, p.file,
              size + " is larger than the screen: only its top-left 640 × 480 is shown");
      }
      break;
    case PictureRole::glyph:
    case PictureRole::extraGlyph:
      // The key colour comes from the catalogue entry, and a single pixel of it is enough to hold
      // the hint back.
      if (!HasPixel(d, p.key))
        r.Add("pictures", Severity::hint, p.file,
              "has no pixel of its transparent colour (254, 254, 254): it shows as a solid box");
      if (d.width > kSlotWidth)
        r.Add("pictures", Severity::hint, p.file,
              size + " is wider than the scroller's 50-pixel slot: it overlaps the next letter");
      break;
    case PictureRole::credit:
      // Picture 27 is credit 23, which stays on screen with its top at y = 400, leaving 480 - 400
      // = 80 visible rows. The other credits scroll on and have the tighter limit of 58.
      if (p.picture - 4 == kLastCredit) {
        if (d.height > kLastCreditMaxHeight)
          r.Add("pictures", Severity::hint, p.file,
                size + " is taller than 80 pixels: the last credit stops 80 pixels above the screen's bottom, "
                       "its lower part is never seen");
      } else if (d.height > kCreditMaxHeight) {
        r.Add("pictures", Severity::hint, p.file,
              size + " is taller than 58 pixels: it vanishes while its lower part is still on screen");
      }
      if (d.width > kScreenW)
        r.Add("pictures", Severity::hint, p.file, size + " is wider than the screen: its sides are cut off");
      break;
    default:
      // The other roles are often smaller than the screen, so only a side beyond 1280 or 960
      // pixels is worth a hint.
      if (d.width > 2 * kScreenW || d.height > 2 * kScreenH)
        r.Add("pictures", Severity::hint, p.file,
              size + " is far larger than the 640 × 480 screen: most of it is never seen and it costs memory");
      break;
  }
}

// ".scr" files of the folder that the show never opens, with the name it would open instead.
void UnusedPictureFiles(const std::string& folder, FolderReport& r) {
  const std::set<std::string> known = CataloguePictureNames();
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = Utf8String(entry.path().filename());
    // A bare ".scr" has only four characters and is skipped. The ending is compared in lower case
    // only.
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".scr") != 0 || known.count(name)) continue;
    std::string message = "is never loaded by the show";
    // A single character named by itself: say which name the show looks for.
    const std::string stem = name.substr(0, name.size() - 4);
    for (int c = 0x21; c < 256; ++c) {
      const auto byte = static_cast<unsigned char>(c);
      // The whole stem is compared with one character's UTF-8, so longer names match nothing and
      // keep the plain message. For "A.scr" the byte 0x41 matches, and the message adds the glyph
      // file read for that letter.
      if (!IsPrintableCp1251(byte) || stem != Utf8Of(Cp1251ToUnicode(byte))) continue;
      if (byte == '+' || byte == '*' || byte == '&')
        message += "; \"" + stem + "\" is a marker and is drawn as \"_\"";
      else
        message += "; the letter \"" + stem + "\" is read from " + GlyphFileName(byte);
    }
    r.Add("pictures", Severity::note, name, message);
  }
}

}  // namespace

void CheckPictures(const std::string& folder, FolderReport& report) {
  for (const CataloguePicture& p : CataloguePictures()) {
    std::vector<uint8_t> bytes;
    std::string used = p.file;
    FileRead read = ReadFolderFile(folder + "/" + p.file, kMaxPictureFileBytes, bytes);
    // The second name is tried only when the first file is missing. One that is there but cannot
    // be read is reported as it is.
    if (read == FileRead::missing && !p.rawFile.empty()) {
      used = p.rawFile;
      read = ReadFolderFile(folder + "/" + p.rawFile, kMaxPictureFileBytes, bytes);
      // With both names missing, the report goes back to the catalogue's main name.
      if (read == FileRead::missing) used = p.file;
    }
    if (read == FileRead::missing) {
      // A missing extra glyph is no fault in itself. Its glyphLoads entry stays unset, and the
      // text check complains if the text uses the character.
      if (p.role != PictureRole::extraGlyph)
        report.Add("pictures", Severity::problem, p.file,
                   "missing: " + RoleWords(p) + "; " + WhenAbsent(p));
      continue;
    }
    if (read != FileRead::read) {
      report.Add("pictures", Severity::problem, used,
                 FileReadWords(read, used) + ": " + RoleWords(p) + "; " + WhenAbsent(p));
      continue;
    }
    DecodedPicture decoded;
    // Every format the show decodes once it has started.
    if (!DecodePicture(bytes.data(), bytes.size(), kEveryPictureFormat, decoded)) {
      report.Add("pictures", Severity::problem, used,
                 "cannot be read: " + WhyNotDecoded(bytes) + "; " + RoleWords(p) + ", " + WhenAbsent(p));
      continue;
    }
    if (p.role == PictureRole::glyph || p.role == PictureRole::extraGlyph)
      report.glyphLoads[p.picture] = true;
    report.Add("pictures", Severity::fine, used,
               Size(decoded.width, decoded.height) + " " + PictureFormatName(bytes) + ", " + RoleWords(p));
    SizeHints(p, decoded, report);
  }
  UnusedPictureFiles(folder, report);
}
