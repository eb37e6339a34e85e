// Text rendering through FreeType: one face at a time, a line of UTF-8 text to a coverage map.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The DejaVu faces the generator draws its text with.
inline constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
inline constexpr const char* kBoldFace = "DejaVuSans-Bold.ttf";
inline constexpr const char* kCondensedBoldFace = "DejaVuSansCondensed-Bold.ttf";
inline constexpr const char* kRegularFace = "DejaVuSans.ttf";
inline constexpr const char* kSerifItalicFace = "DejaVuSerif-Italic.ttf";

// Coverage of rendered text: 0 (none) to 255 (full), with the baseline row it was laid out on.
struct TextCoverage {
  int width = 0;                  // pixels
  int height = 0;                 // pixels
  int baseline = 0;               // row of the baseline, from the top
  std::vector<uint8_t> coverage;  // width * height, row after row
};

// Lays one line of UTF-8 text out in the face (file name within kFontFolder) at pixelSize pixels
// per em, squeezed horizontally by `squeeze` (1 = as designed), kerned. The map is cropped to the
// ink horizontally and spans the face's ascender to descender vertically. A character the font
// file in use lacks is drawn from DejaVu's face of that name. False when the face cannot be loaded.
bool RenderTextLine(const char* face, int pixelSize, float squeeze, const std::string& utf8,
                    TextCoverage& out);

// The face's ascender and descender (positive, pixels) at pixelSize, for common baselines.
bool FaceExtent(const char* face, int pixelSize, int& ascender, int& descender);

// Makes every face the font file at path (TrueType or OpenType), so all text of the show is set in
// it; an empty path goes back to the DejaVu faces. False when the file is no font FreeType reads.
bool UseFontFile(const std::string& path);
// True when the font in use (the regular face, or the file given to UseFontFile) draws the
// character rather than a stand-in box.
bool FontHasCharacter(uint32_t codePoint);
// True when text set in the face draws the character: from the font in use, or from DejaVu.
bool CanDrawCharacter(const char* face, uint32_t codePoint);
// The font file given to UseFontFile; empty for DejaVu.
const std::string& FontInUse();

