// Listing a photo folder: content sniffing of each file's first bytes, natural name order.
#include "tools/content/kit/PhotoFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/files/Utf8Path.h"
#include "tools/content/kit/PhotoRead.h"

namespace {

// Lists a folder in two passes: ListPhotos gathers and sorts the entry names, then opens each file
// and judges it by its first 32 bytes. NaturalLess decides the order through NaturalCompare, so
// both result lists come out in natural name order. SniffPhotoFormat and CanReadPhotoFormat sort
// the files into photos and skipped, and WhyNotReadable words the reason.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// -1, 0 or 1 as a sorts before, with or after b: digit runs by value, the rest without case.
int NaturalCompare(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      size_t ie = i, je = j;
      while (ie < a.size() && IsDigit(a[ie])) ++ie;
      while (je < b.size() && IsDigit(b[je])) ++je;
      size_t is = i, js = j;  // leading zeros do not count
      while (is + 1 < ie && a[is] == '0') ++is;
      while (js + 1 < je && b[js] == '0') ++js;
      // Without leading zeros the longer run is the larger number: "2" against "10" is 1 digit
      // against 2, so -1. Nothing is converted to an integer, so long runs cannot overflow.
      if (ie - is != je - js) return ie - is < je - js ? -1 : 1;
      const int c = a.compare(is, ie - is, b, js, je - js);
      if (c != 0) return c < 0 ? -1 : 1;
      i = ie;
      j = je;
      continue;
    }
    const char x = Folded(a[i]), y = Folded(b[j]);
    // Compared unsigned, so the bytes of non-ASCII UTF-8 letters sort after ASCII whatever the
    // signedness of char.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  return 0;
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
  const int c = NaturalCompare(a, b);
  // Names that tie, such as "photo007" and "photo7", fall back to byte order, so different names
  // never count as equal and the sort is repeatable.
  return c != 0 ? c < 0 : a < b;
}

std::string FileNameOf(const std::string& path) { return Utf8String(Utf8Path(path).filename()); }

PhotoFolder ListPhotos(const std::string& folder) {
  PhotoFolder listing;
  std::vector<std::string> names;
  std::error_code error;
  // With the error argument, a folder that cannot be opened gives an empty listing instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(folder), error)) {
    const std::string name = Utf8String(entry.path().filename());
    if (name.empty() || name[0] == '.') continue;
    if (entry.is_directory(error)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), NaturalLess);
  for (const std::string& name : names) {
    const std::filesystem::path path = Utf8Path(folder) / Utf8Path(name);
    if (!std::filesystem::is_regular_file(path, error)) {
      listing.skipped.push_back(name + ": not a regular file");
      continue;
    }
    uint8_t head[32] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // A file shorter than 32 bytes also fails the read, but its gcount is above 0, so it is still
    // sniffed by the bytes it has.
    if (!in && in.gcount() == 0) {
      listing.skipped.push_back(name + (std::filesystem::file_size(path, error) == 0 ? ": empty" : ": cannot be read"));
      continue;
    }
    const PhotoFormat format = SniffPhotoFormat(head, static_cast<size_t>(in.gcount()));
    if (!CanReadPhotoFormat(format)) {
      listing.skipped.push_back(name + ": " + WhyNotReadable(format));
      continue;
    }
    listing.photos.push_back(Utf8String(path));
  }
  return listing;
}
