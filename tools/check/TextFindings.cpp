// The scroller's text: read as the show reads it, then its encoding, its letters against the
// glyphs that load, its markers and how long it scrolls.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files/CodePage1251.h"
#include "platform/files/Utf8Path.h"
#include "platform/Presentation.h"
#include "platform/files/DataFile.h"
#include "platform/RunContext.h"
#include "tools/check/FolderReport.h"

namespace {

constexpr int kBackgroundSteps = 20;  // backgrounds after the first, one "*" each
// The scroller at its starting speed of 2 pixels a frame moves one 50-pixel slot in 25 frames;
// its first step comes after 27 frames, and a character acts when it reaches the 16th slot.
constexpr int kFramesPerCharacter = 25;
constexpr int kFirstStepFrame = 27;
constexpr int kSlots = 16;
constexpr int kFadeOutFrames = 509;  // from "&" to the end of the greeting
constexpr int kFadeCharacters = kFadeOutFrames / kFramesPerCharacter + 1;

// Scroller frame (from 1) in which the character at 1-based position acts at the starting speed.
long ActingFrame(long position) {
  if (position < kSlots) return 1;
  return kFirstStepFrame + 1 + kFramesPerCharacter * (position - kSlots);
}

// True when every byte above 0x7F belongs to a well-formed UTF-8 sequence and there is one.
bool LooksLikeUtf8(const std::string& s) {
  int sequences = 0;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    int more = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
    ++sequences;
    i += static_cast<size_t>(more) + 1;
  }
  return sequences > 0;
}

std::string Seconds(long frames, int fps) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / fps);
  return text;
}

std::string Quoted(unsigned char byte) {
  const uint32_t cp = Cp1251ToUnicode(byte);
  if (cp == 0 || !IsPrintableCp1251(byte)) return "byte " + std::to_string(byte);
  return "\"" + Utf8Of(cp) + "\"";
}

bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 ||
         c == 0xA8 || c == 0xB8;
}

// Markers that read as the author's own characters: "+" touching a digit ("1000+", "+7") and a
// "*" on each side of a word ("*hugs*"); each shown in the words around it. Markers put between
// two words or after one, as people place them by hand, are not told.
std::string MarkersInWords(const std::string& line) {
  auto isDigit = [&](size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
  auto word = [&](size_t start, size_t end) {
    std::string utf8;
    for (size_t k = start; k < end; ++k) utf8 += Utf8Of(Cp1251ToUnicode(static_cast<unsigned char>(line[k])));
    return "\"" + utf8 + "\"";
  };
  std::vector<std::string> found;
  for (size_t i = 0; i < line.size() && found.size() < 4; ++i) {
    if (line[i] == '+' && ((i > 0 && isDigit(i - 1)) || isDigit(i + 1))) {
      size_t start = i, end = i + 1;
      while (start > 0 && line[start - 1] != ' ' && i - start < 12) --start;
      while (end < line.size() && line[end] != ' ' && end - i < 12) ++end;
      found.push_back(word(start, end));
    } else if (line[i] == '*' && i + 1 < line.size() && IsWordByte(static_cast<unsigned char>(line[i + 1])) &&
               (i == 0 || !IsWordByte(static_cast<unsigned char>(line[i - 1])))) {
      size_t end = i + 1;
      while (end < line.size() && IsWordByte(static_cast<unsigned char>(line[end]))) ++end;
      if (end < line.size() && line[end] == '*') {
        found.push_back(word(i, end + 1));
        i = end;
      }
    }
  }
  std::string list;
  for (size_t k = 0; k < found.size() && k < 3; ++k) list += (k ? ", " : "") + found[k];
  return found.size() > 3 ? list + ", ..." : list;
}

// True when every background that `stars` changes never reach is a copy of one they do reach.
bool UnseenBackgroundsRepeat(const std::string& folder, int stars) {
  auto bytes = [&](int n) {
    const std::string name = n == 0 ? "scr.scr" : "scr" + std::to_string(n - 1) + ".scr";
    std::vector<uint8_t> b;
    ReadDataFile((folder + "/" + name).c_str(), kMaxPictureFileBytes, b);
    return b;
  };
  std::vector<std::vector<uint8_t>> seen;
  for (int n = 0; n <= stars && n <= kBackgroundSteps; ++n) seen.push_back(bytes(n));
  for (int n = stars + 1; n <= kBackgroundSteps; ++n) {
    const std::vector<uint8_t> b = bytes(n);
    if (b.empty() || std::find(seen.begin(), seen.end(), b) == seen.end()) return false;
  }
  return true;
}

}  // namespace

void CheckText(const std::string& folder, FolderReport& report) {
  const std::string path = folder + "/text";
  std::error_code error;
  const auto status = std::filesystem::status(Utf8Path(path), error);
  if (status.type() == std::filesystem::file_type::not_found || error) {
    report.Add("text", Severity::problem, "text",
               "missing: the show creates it empty, the scroller has nothing to show and the greeting runs until Escape");
    return;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    report.Add("text", Severity::problem, "text", "not a file: the scroller has nothing to show");
    return;
  }
  std::string line;
  {
    RunContext reading;  // the show's own reading of the line, in a run of its own
    OpenTextFile(0, path.c_str());
    line = ReadTextLine();
    CloseAllFiles();
  }
  if (line.empty()) {
    report.Add("text", Severity::problem, "text",
               "its first line is empty: the scroller has nothing to show and the greeting runs until Escape");
    return;
  }
  report.Add("text", Severity::fine, "text", std::to_string(line.size()) + " characters in its first line");
  if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    report.Add("text", Severity::problem, "text",
               "starts with a UTF-8 byte order mark: the text is UTF-8, not code page 1251, and shows wrong letters");
  } else if (LooksLikeUtf8(line)) {
    report.Add("text", Severity::problem, "text",
               "looks like UTF-8, not code page 1251: its letters will show as the wrong ones (save it as Windows-1251)");
  }

  // Letters without a glyph picture, in order of first use.
  std::string gaps, controls;
  bool seen[256] = {};
  int plus = 0, stars = 0;
  long ampersand = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == '+') ++plus;
    if (c == '*') ++stars;
    if (c == '&' && ampersand == 0) ampersand = static_cast<long>(i) + 1;
    if (seen[c]) continue;
    seen[c] = true;
    if (c == ' ' || c == '_' || c == '+' || c == '*' || c == '&' || c == 0xA0) continue;
    if (c <= 10) {
      controls += (controls.empty() ? "" : ", ") + std::string("byte ") + std::to_string(c) +
                  (c == 9 ? " (a tab)" : "");
    } else if (!report.glyphLoads[c]) {
      gaps += (gaps.empty() ? "" : " ") + Quoted(c);
    }
  }
  if (!gaps.empty())
    report.Add("text", Severity::problem, "text", "these characters have no glyph picture and show as gaps: " + gaps);
  if (!controls.empty())
    report.Add("text", Severity::problem, "text",
               "control characters draw other pictures of the show in the scroller: " + controls);

  // The markers.
  if (plus == 0) {
    report.Add("text", Severity::problem, "markers",
               "no \"+\": the card never drifts away and the backgrounds never start");
  } else if (plus > 1) {
    report.Add("text", Severity::hint, "markers",
               std::to_string(plus) + " \"+\": only the first one acts; each of them is drawn with the \"_\" picture, "
               "not as \"+\"");
  }
  const std::string inWords = MarkersInWords(line);
  if (!inWords.empty())
    report.Add("text", Severity::hint, "markers",
               "markers stand inside the words (" + inWords + "): a marker moves the scene on where it stands and "
               "is never shown as the character");
  if (stars != kBackgroundSteps) {
    const std::string count = std::to_string(stars) + " \"*\" against the 20 backgrounds after the first";
    if (stars < kBackgroundSteps && UnseenBackgroundsRepeat(folder, stars))
      report.Add("text", Severity::note, "markers",
                 count + ": the last " + std::to_string(kBackgroundSteps - stars) +
                     " backgrounds, never shown, repeat the ones before");
    else if (stars < kBackgroundSteps)
      report.Add("text", Severity::hint, "markers",
                 count + ": the last " + std::to_string(kBackgroundSteps - stars) + " backgrounds are never shown");
    else
      report.Add("text", Severity::hint, "markers",
                 count + ": more than there are backgrounds to move on to");
  } else {
    report.Add("text", Severity::fine, "markers", "one \"+\", twenty \"*\" for the 20 backgrounds and an \"&\"");
  }
  if (ampersand == 0) {
    report.Add("text", Severity::problem, "markers", "no \"&\": the greeting never ends on its own, only Escape ends it");
    return;
  }
  const long after = static_cast<long>(line.size()) - ampersand;
  long unseen = 0;  // characters that never scroll in: the greeting has ended before them
  for (long i = ampersand + kFadeCharacters; i < static_cast<long>(line.size()); ++i)
    if (line[static_cast<size_t>(i)] != ' ') ++unseen;
  if (unseen > 0)
    report.Add("text", Severity::problem, "markers",
               "the \"&\" at character " + std::to_string(ampersand) + " ends the greeting: " + std::to_string(unseen) +
                   " characters after it are never seen (an \"&\" meant as a character must not be in the text)");
  if (after < kFadeCharacters)
    report.Add("text", Severity::hint, "markers",
               "only " + std::to_string(after) + " characters after the \"&\": the text starts over from its beginning while the greeting fades out (" +
                   std::to_string(kFadeCharacters) + " blanks avoid that)");
  if (line.size() < kSlots)
    report.Add("text", Severity::hint, "text",
               "shorter than the scroller's 16 slots: some slots stay empty or show stray pictures");
  const long frames = ActingFrame(ampersand) + kFadeOutFrames;
  report.Add("text", Severity::fine, "length",
             "from the scroller's start to the end of the greeting at the starting speed: " + Seconds(frames, 100) +
                 " at 100 frames a second, " + Seconds(frames, 60) + " at 60");
}
