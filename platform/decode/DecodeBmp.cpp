// The BMP decoder: uncompressed palette, 16-, 24- and 32-bit pictures, with bit-field masks for 16 and 32.
#include <bit>
#include <cstring>

#include "platform/decode/PictureDecode.h"

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionBitFields = 3;

uint32_t ReadU16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One colour channel held under a mask of a 16- or 32-bit pixel.
struct ChannelMask {
  uint32_t mask = 0;  // bits of the pixel that hold the channel; 0: the channel is always 0
  int shift = 0;      // position of the mask's lowest bit
  int bits = 0;       // width of the mask in bits
};

// False for a mask whose bits are not one contiguous run.
bool MakeChannelMask(uint32_t mask, ChannelMask& channel) {
  channel = ChannelMask{};
  if (mask == 0) return true;
  channel.mask = mask;
  channel.shift = std::countr_zero(mask);
  channel.bits = std::popcount(mask);
  uint32_t run = mask >> channel.shift;
  return (run & (run + 1)) == 0;
}

// Scales the channel's value to 0..255: wide channels keep their top 8 bits, narrow ones repeat their
// bits downwards, so a 5-bit value v becomes (v << 3) | (v >> 2) and the top value becomes 255.
uint32_t ChannelLevel(uint32_t pixel, const ChannelMask& channel) {
  if (channel.bits == 0) return 0;
  uint32_t value = (pixel & channel.mask) >> channel.shift;
  if (channel.bits >= 8) return value >> (channel.bits - 8);
  uint32_t level = 0;
  for (int pos = 8 - channel.bits; pos > -channel.bits; pos -= channel.bits) {
    level |= pos >= 0 ? value << pos : value >> -pos;
  }
  return level & 0xFF;
}

// What the headers say, checked against the buffer.
struct BmpLayout {
  int64_t width = 0;          // pixels
  int64_t height = 0;         // pixels, positive
  bool topDown = false;       // rows stored from the top (negative height in the header)
  int bitsPerPixel = 0;
  size_t pixelOffset = 0;     // bytes from the start of the file
  size_t rowBytes = 0;        // stored row length including padding to 4 bytes
  uint32_t palette[256] = {}; // 0x00RRGGBB; entries the file does not give stay black
  ChannelMask red, green, blue;
};

bool ReadLayout(const uint8_t* data, size_t size, BmpLayout& layout) {
  if (size < kFileHeaderBytes + 4) return false;
  const uint32_t headerBytes = ReadU32(data + kFileHeaderBytes);
  // 12: the core header; 40: info; 52, 56: info with masks; 64: the OS/2 2.x header; 108: V4; 124: V5.
  const bool core = headerBytes == 12;
  const bool os2 = headerBytes == 64;
  if (!core && !os2 && headerBytes != 40 && headerBytes != 52 && headerBytes != 56 &&
      headerBytes != 108 && headerBytes != 124) {
    return false;
  }
  if (size - kFileHeaderBytes < headerBytes) return false;
  const uint8_t* header = data + kFileHeaderBytes;
  uint32_t compression = kCompressionRgb;
  uint32_t coloursUsed = 0;
  if (core) {
    layout.width = ReadU16(header + 4);
    layout.height = ReadU16(header + 6);
    layout.bitsPerPixel = static_cast<int>(ReadU16(header + 10));
  } else {
    layout.width = static_cast<int32_t>(ReadU32(header + 4));
    int64_t height = static_cast<int32_t>(ReadU32(header + 8));
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bitsPerPixel = static_cast<int>(ReadU16(header + 14));
    compression = ReadU32(header + 16);
    coloursUsed = ReadU32(header + 32);
  }
  if (!PictureSizeAllowed(layout.width, layout.height)) return false;

  const int bpp = layout.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  // Run-length, Huffman, JPEG and PNG contents are refused; OS/2 uses 3 for Huffman coding.
  const bool bitFields = compression == kCompressionBitFields && !os2;
  if (compression != kCompressionRgb && !bitFields) return false;
  if (bitFields && bpp != 16 && bpp != 32) return false;

  size_t afterHeader = kFileHeaderBytes + headerBytes;
  if (bitFields) {
    // The info header keeps its three masks after itself; the longer headers hold them inside.
    const uint8_t* masks = header + 40;
    if (headerBytes == 40) {
      if (size - afterHeader < 12) return false;
      masks = data + afterHeader;
      afterHeader += 12;
    }
    if (!MakeChannelMask(ReadU32(masks), layout.red) ||
        !MakeChannelMask(ReadU32(masks + 4), layout.green) ||
        !MakeChannelMask(ReadU32(masks + 8), layout.blue)) {
      return false;
    }
  } else if (bpp == 16) {
    MakeChannelMask(0x7C00, layout.red);
    MakeChannelMask(0x03E0, layout.green);
    MakeChannelMask(0x001F, layout.blue);
  } else if (bpp == 32) {
    MakeChannelMask(0xFF0000, layout.red);
    MakeChannelMask(0x00FF00, layout.green);
    MakeChannelMask(0x0000FF, layout.blue);
  }

  if (bpp <= 8) {
    const size_t entryBytes = core ? 3 : 4;
    size_t entries = size_t{1} << bpp;
    if (coloursUsed != 0 && coloursUsed < entries) entries = coloursUsed;
    const size_t available = (size - afterHeader) / entryBytes;
    if (entries > available) entries = available;
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = data + afterHeader + i * entryBytes;
      layout.palette[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
    }
  }

  const uint32_t offset = ReadU32(data + 10);
  // Some writers leave the offset at 0; the pixels then follow the header and palette.
  if (offset == 0) {
    size_t paletteBytes = bpp <= 8 ? (size_t{1} << bpp) * (core ? 3 : 4) : 0;
    if (coloursUsed != 0 && bpp <= 8 && coloursUsed < (1u << bpp)) paletteBytes = coloursUsed * 4;
    layout.pixelOffset = afterHeader + paletteBytes;
  } else {
    layout.pixelOffset = offset;
  }
  if (layout.pixelOffset < kFileHeaderBytes + headerBytes || layout.pixelOffset >= size) return false;

  const uint64_t rowBits = static_cast<uint64_t>(layout.width) * static_cast<uint64_t>(bpp);
  layout.rowBytes = static_cast<size_t>((rowBits + 31) / 32 * 4);
  // Every row must be there; only the last stored row may lack its padding.
  const uint64_t needed = layout.rowBytes * static_cast<uint64_t>(layout.height - 1) + (rowBits + 7) / 8;
  return needed <= size - layout.pixelOffset;
}

void DecodeRow(const BmpLayout& layout, const uint8_t* row, uint32_t* out) {
  const int64_t width = layout.width;
  switch (layout.bitsPerPixel) {
    case 1:
    case 4:
    case 8: {
      const int bpp = layout.bitsPerPixel;
      const int perByte = 8 / bpp;
      const uint32_t indexMask = (1u << bpp) - 1;
      for (int64_t x = 0; x < width; ++x) {
        const int shift = 8 - bpp * static_cast<int>(x % perByte + 1);
        out[x] = layout.palette[(row[x / perByte] >> shift) & indexMask];
      }
      break;
    }
    case 16:
    case 32: {
      const int bytes = layout.bitsPerPixel / 8;
      for (int64_t x = 0; x < width; ++x) {
        const uint32_t pixel = bytes == 2 ? ReadU16(row + x * 2) : ReadU32(row + x * 4);
        out[x] = (ChannelLevel(pixel, layout.red) << 16) | (ChannelLevel(pixel, layout.green) << 8) |
                 ChannelLevel(pixel, layout.blue);
      }
      break;
    }
    case 24:
      for (int64_t x = 0; x < width; ++x) {
        const uint8_t* p = row + x * 3;
        out[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
      }
      break;
  }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture& out) {
  out = DecodedPicture{};
  if (data == nullptr || size < 2 || data[0] != 'B' || data[1] != 'M') return false;
  BmpLayout layout;
  if (!ReadLayout(data, size, layout)) return false;
  out.width = static_cast<int>(layout.width);
  out.height = static_cast<int>(layout.height);
  out.pixels.resize(static_cast<size_t>(layout.width * layout.height));
  for (int64_t stored = 0; stored < layout.height; ++stored) {
    const int64_t y = layout.topDown ? stored : layout.height - 1 - stored;
    DecodeRow(layout, data + layout.pixelOffset + stored * layout.rowBytes,
              out.pixels.data() + y * layout.width);
  }
  return true;
}
