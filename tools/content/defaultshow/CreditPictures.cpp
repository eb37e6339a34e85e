// The credit pictures of the farewell roll: headings in gold, lines in pale rose, on black; the
// closing credit set largest, in two bold lines with a dark outline.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/files/CodePage1251.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/writers/Typeface.h"

namespace {

struct CreditLine {
  CreditStyle style;
  const char* text;  // UTF-8
};

// The roll stands headings and their lines 60 pixels apart (credits 1 to 8 in pairs), a heading
// and a list 100 pixels apart from credit 9, and the closing line alone at the end.
const CreditLine kCredits[kCreditCount] = {
    {CreditStyle::Title, "С любовью — для тебя"},
    {CreditStyle::Heading, "Музыка"},
    {CreditStyle::Line, "сочинена кодом, сыграна сердцем"},
    {CreditStyle::Heading, "Картинки"},
    {CreditStyle::Line, "розы, звёзды и лепестки из формул"},
    {CreditStyle::Heading, "Слова"},
    {CreditStyle::Line, "от всего сердца"},
    {CreditStyle::Heading, "Программа"},
    {CreditStyle::Line, "C++20, SDL2 и немного волшебства"},
    {CreditStyle::Title, "Спасибо"},
    {CreditStyle::Line, "за каждый тёплый день"},
    {CreditStyle::Line, "за смех и за тишину"},
    {CreditStyle::Line, "за долгие разговоры"},
    {CreditStyle::Line, "за чай на кухне в полночь"},
    {CreditStyle::Line, "за письма и звонки"},
    {CreditStyle::Line, "за терпение и заботу"},
    {CreditStyle::Line, "за то, что веришь в меня"},
    {CreditStyle::Line, "за прогулки под снегом"},
    {CreditStyle::Line, "за песни в дороге"},
    {CreditStyle::Line, "за светлые утра"},
    {CreditStyle::Line, "за то, что ты рядом"},
    {CreditStyle::Line, "за то, что ты есть"},
    {CreditStyle::Line, "за всё-всё-всё"},
    {CreditStyle::Closing, "С праздником! До новых встреч"},
};

struct StyleLook {
  const char* face;
  int size;       // pixels per em
  Colour top;     // colour at the top of the line
  Colour bottom;  // colour at the bottom
};

StyleLook LookOf(CreditStyle style) {
  switch (style) {
    case CreditStyle::Title:
      return {kBoldFace, 40, {255, 230, 140}, {255, 150, 90}};
    case CreditStyle::Heading:
      return {kBoldFace, 30, {255, 215, 110}, {240, 160, 60}};
    case CreditStyle::Closing:
      return {kBoldFace, 46, {255, 250, 226}, {255, 206, 120}};
    case CreditStyle::Line:
      break;
  }
  return {kRegularFace, 28, {255, 240, 245}, {250, 190, 210}};
}

// The rows of a rendered line that hold ink: [first, last]; false when there is none.
bool InkRows(const TextCoverage& t, int& first, int& last) {
  first = t.height;
  last = -1;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      if (t.coverage[static_cast<size_t>(y) * t.width + x] > 0) {
        first = std::min(first, y);
        last = std::max(last, y);
        break;
      }
  return last >= first;
}

// The space nearest the middle of the text (counted in characters), where a closing line too wide
// for its margins is broken in two; npos when there is none.
size_t MiddleSpace(const std::string& text) {
  const size_t characters = DecodeUtf8(text).size();
  size_t best = std::string::npos, seen = 0, bestDistance = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (text[i] == ' ') {
      const size_t distance = seen * 2 > characters ? seen * 2 - characters : characters - seen * 2;
      if (best == std::string::npos || distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    ++seen;
  }
  return best;
}

// The closing credit: one line, or two (split at a line break, or at the middle space when one line
// would have to be set smaller than kOneLineSize to fit), the first larger, in bold with a
// gradient from warm white to gold inside a 2-pixel outline of deep plum. The outline is a colour,
// not black, so it is drawn: it gives the light letters their contrast over the pink bottom of
// the farewell background. Against the black surround the outline's edge is hard (a pixel is
// outline or transparent), as the colour key allows no half-drawn pixel.
Artwork MakeClosingCredit(const StyleLook& look, const std::string& text) {
  constexpr int kOutline = 2;
  constexpr int kGap = 5;                     // pixels between the two lines' ink
  constexpr int kMaxInkWidth = 640 - 2 * 80;  // margins of at least 80 pixels on each side
  const Colour kPlum{72, 14, 44};
  constexpr int kOneLineSize = 40;
  size_t cut = text.find('\n');
  if (cut == std::string::npos) {
    TextCoverage whole;
    if (!RenderTextLine(look.face, kOneLineSize, 1.0f, text, whole)) return {};
    if (whole.width > kMaxInkWidth) cut = MiddleSpace(text);
  }
  const std::string lines[2] = {text.substr(0, cut), cut == std::string::npos ? "" : text.substr(cut + 1)};
  TextCoverage t[2];
  int first[2] = {0, 0}, last[2] = {-1, -1};
  // The second line at two thirds of the first's size; both smaller until they fit.
  for (int size = look.size;; size -= 2) {
    int height = 2 * kOutline, width = 0;
    for (int i = 0; i < 2; ++i) {
      t[i] = {};
      first[i] = 0;
      last[i] = -1;
      if (lines[i].empty()) continue;
      if (!RenderTextLine(look.face, i == 0 ? size : size * 2 / 3, 1.0f, lines[i], t[i])) return {};
      if (!InkRows(t[i], first[i], last[i])) continue;
      height += last[i] - first[i] + 1 + (i == 1 ? kGap : 0);
      width = std::max(width, t[i].width);
    }
    if ((height <= kClosingCreditMaxHeight && width <= kMaxInkWidth) || size <= 12) break;
  }
  int width = 0;
  for (const TextCoverage& line : t) width = std::max(width, line.width + 2 * kOutline + 2);
  int height = 2 * kOutline;
  for (int i = 0; i < 2; ++i)
    if (last[i] >= first[i]) height += last[i] - first[i] + 1 + (i == 1 && last[0] >= first[0] ? kGap : 0);
  height = std::min(height, kClosingCreditMaxHeight);
  // Fill coverage of the whole picture, then the outline as the fill grown by kOutline pixels.
  std::vector<float> fill(static_cast<size_t>(width) * height, 0.0f);
  int top = kOutline;
  for (int i = 0; i < 2; ++i) {
    if (last[i] < first[i]) continue;
    const int left = (width - t[i].width) / 2;
    for (int y = first[i]; y <= last[i]; ++y) {
      const int row = top + y - first[i];
      if (row >= height) break;
      for (int x = 0; x < t[i].width; ++x)
        fill[static_cast<size_t>(row) * width + left + x] = t[i].coverage[static_cast<size_t>(y) * t[i].width + x] / 255.0f;
    }
    top += last[i] - first[i] + 1 + kGap;
  }
  Artwork art = MakeArtwork(width, height, {});
  for (int y = 0; y < height; ++y) {
    const Colour colour = MixColour(look.top, look.bottom, static_cast<float>(y) / height);
    for (int x = 0; x < width; ++x) {
      float grown = 0;
      for (int dy = -kOutline; dy <= kOutline; ++dy)
        for (int dx = -kOutline; dx <= kOutline; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= width || sy >= height || dx * dx + dy * dy > kOutline * kOutline + 1) continue;
          grown = std::max(grown, fill[static_cast<size_t>(sy) * width + sx]);
        }
      if (grown < 0.5f) continue;
      SetPixel(art, x, y, MixColour(kPlum, colour, fill[static_cast<size_t>(y) * width + x]));
    }
  }
  return art;
}

}  // namespace

Artwork MakeCreditPicture(int k) {
  if (k < 0 || k >= kCreditCount) return {};
  return MakeCreditPictureOf(kCredits[k].style, kCredits[k].text);
}

namespace {

constexpr int kPad = 6;         // pixels of black on each side
constexpr int kRowGap = 2;      // pixels between the ink of two wrapped rows
constexpr int kWrapSmallest = 20;  // pixels per em: a wrapped line is never set smaller

// A line too wide for the screen on two rows of ink, each centred, at the largest size from the
// style's own down to kWrapSmallest at which both rows fit the width and the roll's 58 rows.
// Empty when there is no space to break at or no size fits.
Artwork TwoRows(const StyleLook& look, const std::string& text) {
  const size_t cut = MiddleSpace(text);
  if (cut == std::string::npos) return {};
  const std::string rows[2] = {text.substr(0, cut), text.substr(cut + 1)};
  for (int size = look.size; size >= kWrapSmallest; --size) {
    TextCoverage t[2];
    int first[2], last[2], width = 0, height = kRowGap;
    bool fits = true;
    for (int i = 0; i < 2 && fits; ++i) {
      if (!RenderTextLine(look.face, size, 1.0f, rows[i], t[i]) || !InkRows(t[i], first[i], last[i])) return {};
      width = std::max(width, t[i].width + 2 * kPad);
      height += last[i] - first[i] + 1;
      fits = width <= kCreditMaxWidth && height <= kCreditMaxHeight;
    }
    if (!fits) continue;
    Artwork art = MakeArtwork(width, height, {});
    int top = 0;
    for (int i = 0; i < 2; ++i) {
      const int left = (width - t[i].width) / 2;
      for (int y = first[i]; y <= last[i]; ++y, ++top) {
        const Colour colour = MixColour(look.top, look.bottom, static_cast<float>(top) / height);
        for (int x = 0; x < t[i].width; ++x)
          BlendPixel(art, left + x, top, colour, t[i].coverage[static_cast<size_t>(y) * t[i].width + x] / 255.0f);
      }
      top += kRowGap;
    }
    return art;
  }
  return {};
}

}  // namespace

Artwork MakeCreditPictureOf(CreditStyle style, const std::string& text) {
  const StyleLook look = LookOf(style);
  if (style == CreditStyle::Closing) return MakeClosingCredit(look, text);
  // A line too wide for the screen wraps onto two rows; only when it cannot is it set smaller.
  TextCoverage t;
  for (int size = look.size;; size -= 2) {
    if (!RenderTextLine(look.face, size, 1.0f, text, t) || t.width == 0) return {};
    if (t.width + 2 * kPad <= kCreditMaxWidth || size <= 12) break;
    if (size == look.size) {
      Artwork wrapped = TwoRows(look, text);
      if (wrapped.width > 0) return wrapped;
    }
  }
  const int width = std::min(kCreditMaxWidth, t.width + 2 * kPad);
  const int height = std::min(kCreditMaxHeight, t.height);
  Artwork art = MakeArtwork(width, height, {});
  const int left = (width - t.width) / 2;
  for (int y = 0; y < height; ++y) {
    const Colour colour = MixColour(look.top, look.bottom, static_cast<float>(y) / height);
    for (int x = 0; x < t.width; ++x) {
      const float cover = t.coverage[static_cast<size_t>(y) * t.width + x] / 255.0f;
      BlendPixel(art, left + x, y, colour, cover);
    }
  }
  return art;
}
