// The contact sheet: every picture of the show shrunk into a labelled grid, saved with 256 colours.
#include <algorithm>
#include <array>
#include <vector>

#include "tools/content/defaultshow/ShowContent.h"
#include "tools/content/writers/GlyphPictures.h"
#include "tools/content/writers/Typeface.h"

namespace {

constexpr int kColumns = 12;
constexpr int kCellWidth = 104;  // pixels
constexpr int kPictureHeight = 76;
constexpr int kLabelHeight = 16;
constexpr int kCellHeight = kPictureHeight + kLabelHeight;
const Colour kSheetColour{36, 34, 44};
const Colour kCellColour{58, 54, 70};

void DrawLabel(Artwork& sheet, const std::string& text, int cx, int top) {
  TextCoverage t;
  if (!RenderTextLine(kRegularFace, 11, 1.0f, text, t)) return;
  const int left = cx - t.width / 2;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      BlendPixel(sheet, left + x, top + y, {235, 230, 240},
                 t.coverage[static_cast<size_t>(y) * t.width + x] / 255.0f);
    }
  }
}

// A box of the 15-bit colour histogram, split along its widest channel until there are 256.
struct ColourBox {
  std::vector<uint16_t> colours;  // 5-5-5 colours in the box
};

int Channel(uint16_t c, int k) { return (c >> (10 - 5 * k)) & 31; }

}  // namespace

Artwork MakeContactSheet(const std::vector<ShowFile>& files) {
  int count = 0;
  for (const ShowFile& f : files) count += f.isPicture ? 1 : 0;
  const int rows = (count + kColumns - 1) / kColumns;
  Artwork sheet = MakeArtwork(kColumns * kCellWidth + 8, rows * kCellHeight + 8, kSheetColour);
  int index = 0;
  for (const ShowFile& f : files) {
    if (!f.isPicture) continue;
    const int left = 4 + (index % kColumns) * kCellWidth;
    const int top = 4 + (index / kColumns) * kCellHeight;
    ++index;
    for (int y = 2; y < kPictureHeight; ++y) {
      for (int x = 2; x < kCellWidth - 2; ++x) SetPixel(sheet, left + x, top + y, kCellColour);
    }
    // Glyphs are shown as the scroller shows them: their key colour leaves the cell showing.
    Artwork picture = f.picture;
    const uint32_t cell = PackColour(kCellColour);
    if (f.isGlyph) {
      for (uint32_t& p : picture.pixels) p = p == kGlyphKey ? cell : p;
    }
    const Artwork small = ShrinkToFit(picture, kCellWidth - 8, kPictureHeight - 6);
    const int px = left + (kCellWidth - small.width) / 2;
    const int py = top + 3 + (kPictureHeight - 6 - small.height) / 2;
    for (int y = 0; y < small.height; ++y) {
      for (int x = 0; x < small.width; ++x) {
        sheet.pixels[static_cast<size_t>(py + y) * sheet.width + px + x] =
            small.pixels[static_cast<size_t>(y) * small.width + x];
      }
    }
    DrawLabel(sheet, f.name, left + kCellWidth / 2, top + kPictureHeight);
  }
  return sheet;
}

std::vector<uint8_t> EncodeContactSheet(const Artwork& sheet) {
  // Median cut over the 5-5-5 histogram: the sheet keeps its look at a fraction of the size.
  std::vector<uint32_t> histogram(32768, 0);
  auto key = [](uint32_t p) {
    return static_cast<uint16_t>((((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) |
                                 ((p >> 3) & 31));
  };
  for (uint32_t p : sheet.pixels) ++histogram[key(p)];
  std::vector<ColourBox> boxes(1);
  for (uint32_t c = 0; c < 32768; ++c) {
    if (histogram[c]) boxes[0].colours.push_back(static_cast<uint16_t>(c));
  }
  while (boxes.size() < 256) {
    // Split the box with the widest channel range that can still be split.
    int best = -1, bestRange = 0, bestChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].colours.size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        int lo = 31, hi = 0;
        for (uint16_t c : boxes[b].colours) {
          lo = std::min(lo, Channel(c, k));
          hi = std::max(hi, Channel(c, k));
        }
        if (hi - lo > bestRange) {
          bestRange = hi - lo;
          best = static_cast<int>(b);
          bestChannel = k;
        }
      }
    }
    if (best < 0) break;
    std::vector<uint16_t>& colours = boxes[static_cast<size_t>(best)].colours;
    std::sort(colours.begin(), colours.end(), [&](uint16_t a, uint16_t b) {
      return Channel(a, bestChannel) != Channel(b, bestChannel)
                 ? Channel(a, bestChannel) < Channel(b, bestChannel)
                 : a < b;
    });
    // Split at the pixel-weighted median.
    uint64_t total = 0, running = 0;
    for (uint16_t c : colours) total += histogram[c];
    size_t cut = 1;
    for (size_t i = 0; i + 1 < colours.size(); ++i) {
      running += histogram[colours[i]];
      cut = i + 1;
      if (running * 2 >= total) break;
    }
    ColourBox upper;
    upper.colours.assign(colours.begin() + static_cast<long>(cut), colours.end());
    colours.resize(cut);
    boxes.push_back(std::move(upper));
  }
  // Each box's colour is the pixel-weighted mean of the full colours that fell into it.
  std::vector<uint8_t> boxOf(32768, 0);
  for (size_t b = 0; b < boxes.size(); ++b) {
    for (uint16_t c : boxes[b].colours) boxOf[c] = static_cast<uint8_t>(b);
  }
  std::vector<std::array<uint64_t, 4>> sums(boxes.size(), {0, 0, 0, 0});
  for (uint32_t p : sheet.pixels) {
    auto& s = sums[boxOf[key(p)]];
    s[0] += (p >> 16) & 255;
    s[1] += (p >> 8) & 255;
    s[2] += p & 255;
    s[3] += 1;
  }
  Artwork reduced = sheet;
  for (uint32_t& p : reduced.pixels) {
    const auto& s = sums[boxOf[key(p)]];
    p = static_cast<uint32_t>(((s[0] / s[3]) << 16) | ((s[1] / s[3]) << 8) | (s[2] / s[3]));
  }
  return EncodePalettePng(reduced);
}
