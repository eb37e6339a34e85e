// The author's show: the default files, then photos, card, message and glyphs, credits and
// modules put in their places.
#include "tools/content/kit/AuthorShow.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "platform/files/DataFile.h"
#include "platform/files/Utf8Path.h"
#include "show/Catalogue.h"
#include "show/CodePage1251.h"
#include "tools/check/FolderReport.h"
#include "tools/content/kit/AuthorMessage.h"
#include "tools/content/writers/GlyphPictures.h"
#include "tools/content/defaultshow/ShowPictures.h"
#include "tools/content/writers/Typeface.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr size_t kMaxTextFileBytes = 4u * 1024 * 1024;

bool ReadTextFile(const std::string& path, std::string& text) {
  std::vector<uint8_t> bytes;
  if (ReadDataFile(path.c_str(), kMaxTextFileBytes, bytes) != DataFileRead::kRead) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

ShowFile* Find(std::vector<ShowFile>& files, const std::string& name) {
  for (ShowFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

void PutPicture(std::vector<ShowFile>& files, const std::string& name, Artwork art, PictureFormat format,
                bool glyph = false) {
  ShowFile* file = Find(files, name);
  if (file == nullptr) {
    files.emplace_back();
    file = &files.back();
    file->name = name;
  }
  file->isPicture = true;
  file->isGlyph = glyph;
  file->format = format;
  file->bytes = EncodePicture(art, format);
  file->picture = std::move(art);
}

std::string BackgroundName(int n) { return n == 0 ? "scr.scr" : "scr" + std::to_string(n - 1) + ".scr"; }

// One photo made ready: its background, the card when it is the card's photo, or why not.
struct FittedPhoto {
  Artwork background;
  Artwork card;
  std::string error;
};

void UsePhotos(const AuthorMaterial& m, std::vector<ShowFile>& files, MakeOutcome& outcome) {
  const std::vector<std::string> photos = PhotoFiles(m.photos);
  if (photos.empty()) {
    outcome.errors.push_back(m.photos + ": no photos (JPEG or PNG files named .jpg, .jpeg or .png)");
    return;
  }
  const std::vector<int> slots = PhotoForSlot(static_cast<int>(photos.size()), kBackgroundCount);
  std::vector<int> wanted(slots);
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  // Each photo is read and fitted once, several at a time: camera photos take a while each.
  std::vector<FittedPhoto> fitted(photos.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < wanted.size(); i = next++) {
      const auto index = static_cast<size_t>(wanted[i]);
      Artwork photo;
      if (!ReadPhoto(photos[index], photo, fitted[index].error)) continue;
      fitted[index].background = FitPhoto(photo, kScreenW, kScreenH, m.fit);
      if (index == 0 && m.card.empty()) fitted[index].card = MakePhotoCard(photo);
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < workers && t < wanted.size(); ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();

  for (const int index : wanted) {
    const FittedPhoto& f = fitted[static_cast<size_t>(index)];
    if (!f.error.empty()) outcome.errors.push_back(photos[static_cast<size_t>(index)] + ": " + f.error);
  }
  if (!outcome.errors.empty()) return;
  for (int n = 0; n < kBackgroundCount; ++n)
    PutPicture(files, BackgroundName(n), fitted[static_cast<size_t>(slots[static_cast<size_t>(n)])].background,
               PictureFormat::Jpeg);
  if (m.card.empty()) PutPicture(files, "cace.scr", fitted.front().card, PictureFormat::Png);
  if (photos.size() < static_cast<size_t>(kBackgroundCount))
    outcome.notes.push_back(std::to_string(photos.size()) + " photos for 21 backgrounds: they repeat in order");
  else if (photos.size() > static_cast<size_t>(kBackgroundCount))
    outcome.notes.push_back(std::to_string(photos.size()) + " photos for 21 backgrounds: 21 of them, evenly spread");
}

void UseMessage(const AuthorMaterial& m, std::vector<ShowFile>& files, MakeOutcome& outcome) {
  std::string words;
  if (!ReadTextFile(m.message, words)) {
    outcome.errors.push_back(m.message + ": cannot be read");
    return;
  }
  const MessageResult message = MakeMessageText(words);
  for (const std::string& e : message.errors) outcome.errors.push_back(m.message + ": " + e);
  if (message.repeats > 1)
    outcome.notes.push_back("the message is short: it is written " + std::to_string(message.repeats) +
                            " times, so each background stays about 8 seconds or more");
  if (!message.earlyEnd.empty())
    outcome.notes.push_back(m.message + ": the \"&\" at " + message.earlyEnd +
                            " ends the greeting there; the words after it are never seen (write \"and\")");
  if (!message.errors.empty()) return;
  ShowFile* text = Find(files, "text");
  text->bytes.assign(message.text.begin(), message.text.end());
}

// Every letter of the text gets a glyph: the glyph set as always, and an extra glyph for each
// other printable character, all sharing one baseline.
void WriteGlyphs(std::vector<ShowFile>& files, MakeOutcome& outcome) {
  const ShowFile* text = Find(files, "text");
  std::string extras;
  for (const uint8_t byte : text->bytes) {
    if (extraGlyphChars.find(static_cast<char>(byte)) == std::string::npos) continue;
    if (extras.find(static_cast<char>(byte)) == std::string::npos) extras += static_cast<char>(byte);
  }
  std::sort(extras.begin(), extras.end(), [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  });
  const std::string rowSet = glyphChars + extras;
  for (const char ch : rowSet) {
    const auto code = static_cast<unsigned char>(ch);
    const uint32_t cp = Cp1251ToUnicode(code);
    if (!FontHasCharacter(cp)) {
      outcome.errors.push_back("the font has no \"" + Utf8Of(cp) + "\" for the scroller");
      continue;
    }
    Artwork glyph;
    if (!MakeGlyphPicture(code, glyph, rowSet)) {
      outcome.errors.push_back("the glyph of \"" + Utf8Of(cp) + "\" cannot be drawn");
      continue;
    }
    PutPicture(files, GlyphFileName(code), std::move(glyph), PictureFormat::Png, true);
  }
}

void UseModule(const std::string& path, const std::string& name, std::vector<ShowFile>& files,
               MakeOutcome& outcome) {
  std::vector<uint8_t> bytes;
  if (ReadDataFile(path.c_str(), kMaxModuleFileBytes, bytes) != DataFileRead::kRead) {
    outcome.errors.push_back(path + ": cannot be read (missing, not a file, or larger than 64 MiB)");
    return;
  }
  FolderReport report;
  CheckModuleBytes(name, bytes, report);
  for (const Finding& f : report.findings)
    if (f.severity == Severity::problem) outcome.errors.push_back(path + " as " + name + ": " + f.message);
  if (!report.Ready()) return;
  Find(files, name)->bytes = std::move(bytes);
}

}  // namespace

std::vector<std::string> PhotoFiles(const std::string& folder) {
  std::vector<std::string> photos;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string ext = Utf8String(entry.path().extension());
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") photos.push_back(Utf8String(entry.path()));
  }
  std::sort(photos.begin(), photos.end());
  return photos;
}

std::vector<int> PhotoForSlot(int count, int slots) {
  std::vector<int> chosen;
  for (int i = 0; i < slots; ++i) {
    if (count <= slots || slots == 1)
      chosen.push_back(i % count);
    else
      chosen.push_back(static_cast<int>((static_cast<int64_t>(i) * (count - 1) + (slots - 1) / 2) / (slots - 1)));
  }
  return chosen;
}

Artwork MakePhotoCard(const Artwork& photo) {
  const bool tall = photo.height > photo.width;
  const int innerW = tall ? 168 : 224, innerH = tall ? 224 : 168;
  constexpr int kBorder = 13;
  const Artwork inner = FitPhoto(photo, innerW, innerH, PhotoFit::cover);
  const int w = innerW + 2 * kBorder, h = innerH + 2 * kBorder;
  Artwork card = MakeArtwork(w, h, {});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fy = (y + 0.5f) / h;
      Colour paper = MixColour({255, 246, 236}, {248, 224, 226}, fy);
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      if (edge >= 5 && edge <= 7) paper = MixColour({200, 150, 40}, {255, 215, 110}, 0.5f + 0.5f * std::sin(x * 0.09f + y * 0.07f));
      if (edge <= 1) paper = {150, 20, 50};
      SetPixel(card, x, y, paper);
    }
  }
  for (int y = 0; y < innerH; ++y)
    std::copy_n(&inner.pixels[static_cast<size_t>(y) * innerW], innerW,
                &card.pixels[static_cast<size_t>(y + kBorder) * w + kBorder]);
  return card;
}

bool MakeAuthorCredits(const std::string& utf8, std::vector<Artwork>& credits, MakeOutcome& outcome) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; i <= utf8.size(); ++i) {
    if (i == utf8.size() || utf8[i] == '\n') {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
      size_t start = 0;
      while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
      lines.push_back(line.substr(start));
      line.clear();
    } else {
      line += utf8[i];
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  if (lines.empty()) {
    outcome.errors.push_back("the credits are empty");
    return false;
  }
  if (lines.size() > static_cast<size_t>(kCreditCount)) {
    outcome.errors.push_back("the credits have " + std::to_string(lines.size()) + " lines; the roll holds 24");
    return false;
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    for (uint32_t cp : DecodeUtf8(lines[n])) {
      if (cp == 0xFFFD) {
        outcome.errors.push_back("credits line " + std::to_string(n + 1) + ": not UTF-8");
        return false;
      }
    }
  }
  credits.assign(kCreditCount, MakeArtwork(1, 1, {}));  // blank: keyed black, draws nothing
  const size_t last = lines.size() - 1;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    CreditStyle style = CreditStyle::Line;
    if (n == 0) style = CreditStyle::Title;
    else if (n == last) style = CreditStyle::Closing;
    else if (lines[n].back() == ':') style = CreditStyle::Heading;
    // The closing line ends the roll, as in the default credits.
    const size_t slot = n == last && n > 0 ? kCreditCount - 1 : n;
    Artwork art = MakeCreditPictureOf(style, lines[n]);
    if (art.width == 0) {
      outcome.errors.push_back("credits line " + std::to_string(n + 1) + " cannot be set in the font");
      return false;
    }
    credits[slot] = std::move(art);
  }
  return true;
}

std::vector<ShowFile> MakeAuthorShowFiles(const AuthorMaterial& m, MakeOutcome& outcome) {
  if (!m.font.empty() && !UseFontFile(m.font)) {
    outcome.errors.push_back(m.font + ": not a font FreeType can read");
    return {};
  }
  std::vector<ShowFile> files = MakeShowFiles();
  if (!m.photos.empty()) UsePhotos(m, files, outcome);
  if (!m.card.empty()) {
    Artwork photo;
    std::string error;
    if (ReadPhoto(m.card, photo, error))
      PutPicture(files, "cace.scr", MakePhotoCard(photo), PictureFormat::Png);
    else
      outcome.errors.push_back(m.card + ": " + error);
  }
  if (!m.message.empty()) UseMessage(m, files, outcome);
  if (!m.message.empty() || !m.font.empty()) WriteGlyphs(files, outcome);
  if (!m.credits.empty()) {
    std::string text;
    std::vector<Artwork> credits;
    if (!ReadTextFile(m.credits, text)) {
      outcome.errors.push_back(m.credits + ": cannot be read");
    } else if (MakeAuthorCredits(text, credits, outcome)) {
      for (int k = 0; k < kCreditCount; ++k)
        PutPicture(files, "c" + std::to_string(k) + ".scr", std::move(credits[static_cast<size_t>(k)]), PictureFormat::Png);
    }
  } else if (!m.font.empty()) {
    for (int k = 0; k < kCreditCount; ++k)
      PutPicture(files, "c" + std::to_string(k) + ".scr", MakeCreditPicture(k), PictureFormat::Png);
  }
  if (!m.soundtrack.empty()) UseModule(m.soundtrack, "soundtrack.xm", files, outcome);
  if (!m.finale.empty()) UseModule(m.finale, "final.xm", files, outcome);
  return files;
}

bool HoldsOnlyShowFiles(const std::string& folder, std::vector<std::string>& others) {
  std::set<std::string> known = CataloguePictureNames();
  known.insert({"text", "soundtrack.xm", "final.xm"});
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = Utf8String(entry.path().filename());
    if (!known.count(name) || !entry.is_regular_file(error)) others.push_back(name);
  }
  std::sort(others.begin(), others.end());
  return others.empty();
}

void RemoveStaleGlyphs(const std::string& folder, const std::vector<ShowFile>& written) {
  std::set<std::string> names;
  for (const ShowFile& f : written) names.insert(f.name);
  for (const char ch : extraGlyphChars) {
    const std::string name = GlyphFileName(static_cast<unsigned char>(ch));
    if (names.count(name)) continue;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  }
}
