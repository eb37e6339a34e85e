// The messages file: sections of a small UTF-8 text, read once; a missing file changes nothing.
#include "show/ShowMessages.h"

#include <cstdint>
#include <vector>

#include "platform/files/DataFile.h"
#include "platform/files/CodePage1251.h"

namespace {

constexpr size_t kMaxMessagesBytes = 64 * 1024;

// The UTF-8 text in code page 1251; false when it is no UTF-8 at all.
bool Utf8ToCodePage(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int more = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (more < 0 || i + static_cast<size_t>(more) >= s.size() + (more == 0 ? 1u : 0u)) return false;
    uint32_t cp = more == 0 ? b : b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    i += static_cast<size_t>(more) + 1;
    unsigned char byte = '?';
    UnicodeToCp1251(cp, byte);
    out += static_cast<char>(byte);
  }
  return true;
}

std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool IsSection(const std::string& line, const char* name) {
  const std::string t = Trimmed(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  std::string word = t.substr(1, t.size() - 2);
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return word == name;
}

}  // namespace

bool ParseShowMessages(const std::string& text, ShowMessages& messages) {
  std::string bytes = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
  std::string converted;
  if (Utf8ToCodePage(bytes, converted)) bytes = converted;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  bool any = false;
  ShowMessages read = messages;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool opening = IsSection(lines[i], "opening");
    if (!opening && !IsSection(lines[i], "closing")) continue;
    size_t end = i + 1;
    while (end < lines.size() && !IsSection(lines[end], "opening") && !IsSection(lines[end], "closing")) ++end;
    std::string title = i + 1 < end ? lines[i + 1] : std::string();
    size_t last = end;
    while (last > i + 2 && Trimmed(lines[last - 1]).empty()) --last;
    std::string body;
    for (size_t k = i + 2; k < last; ++k) body += (k > i + 2 ? "\r\n" : "") + lines[k];
    (opening ? read.openingTitle : read.closingTitle) = title;
    (opening ? read.openingText : read.closingText) = body;
    any = true;
    i = end - 1;
  }
  if (any) messages = read;
  return any;
}

void ReadShowMessages(ShowMessages& messages) {
  std::vector<uint8_t> bytes;
  if (ReadDataFile(kMessagesFile, kMaxMessagesBytes, bytes) != DataFileRead::kRead) return;
  ParseShowMessages(std::string(bytes.begin(), bytes.end()), messages);
}
