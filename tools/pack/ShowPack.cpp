// Packing a show folder into the player page.
#include "tools/pack/ShowPack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/decode/PictureHeader.h"
#include "platform/files/CodePage1251.h"
#include "platform/files/Utf8Path.h"
#include "platform/music/ModulePlayer.h"
#include "show/ShowMessages.h"
#include "tools/modules/ModuleSoundness.h"

#include <zlib.h>

namespace {
namespace fs = std::filesystem;

// The player page's place for the files: a JSON block the page reads before the show starts.
constexpr const char* kFilesOpen = "<script type=\"application/json\" id=\"gift-files\">";
constexpr const char* kFilesClose = "</script>";
constexpr const char* kEmptyFiles = "{\"files\":[]}";
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ShowReads(const std::string& name) {
  return name == "text" || name == kMessagesFile || EndsWith(name, ".scr") || EndsWith(name, ".xm");
}

bool ValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// A name as JSON text, safe inside a script element ("<" never appears as itself).
std::string JsonString(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      out += "\\u00";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}
// zlib's format at its best compression: the page inflates it with DecompressionStream("deflate").
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

bool Inflate(const std::vector<uint8_t>& packed, std::vector<uint8_t>& bytes) {
  bytes.clear();
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  int status = Z_OK;
  uint8_t buffer[1 << 15];
  while (status == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) status = Z_DATA_ERROR;  // cut short
    bytes.insert(bytes.end(), buffer, buffer + (sizeof buffer - z.avail_out));
  }
  inflateEnd(&z);
  // Only the stream and its checksum, nothing after it.
  return status == Z_STREAM_END && z.avail_in == 0;
}
}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kBase64[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const uint32_t v = (uint32_t{bytes[i]} << 16) | (two ? uint32_t{bytes[i + 1]} << 8 : 0);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += two ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool Base64Decode(const std::string& text, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  uint32_t v = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '=') {
      // Padding only closes the text.
      if (i + 2 < text.size() || (i + 2 == text.size() && text[i + 1] != '=')) return false;
      break;
    }
    const char* at = std::char_traits<char>::find(kBase64, 64, c);
    if (at == nullptr) return false;
    v = (v << 6) | static_cast<uint32_t>(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<uint8_t>(v >> bits));
    }
  }
  return true;
}

bool ReadShowFolder(const std::string& folder, ShowFolder& out, std::string& error) {
  out = ShowFolder{};
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder + " is not a folder";
    return false;
  }
  std::map<std::string, PackedFile> byName;
  std::map<std::string, bool> fromRaw;  // taken under a converted name
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::string name = Utf8String(entry.path().filename());
    if (!entry.is_regular_file(ec)) {
      if (ShowReads(name)) out.skipped.push_back(name + ": not a regular file");
      continue;
    }
    if (!ShowReads(name)) continue;  // nothing the show opens
    bool raw = false;
    if (!ValidUtf8(name)) {
      const std::string stem = name.substr(0, name.size() - 4);
      const std::string utf8 =
          name.size() == 5 && EndsWith(name, ".scr") ? Cp1251ToUtf8(static_cast<unsigned char>(stem[0])) : "";
      if (utf8.empty()) {
        out.skipped.push_back(name + ": a name that is neither UTF-8 nor a glyph's code page 1251 byte");
        continue;
      }
      name = utf8 + ".scr";
      raw = true;
    }
    if (byName.count(name) != 0) {
      if (raw) continue;           // the UTF-8 name is the one the show reads first
      if (!fromRaw[name]) continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    PackedFile file;
    file.name = name;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      error = "cannot read " + Utf8String(entry.path());
      return false;
    }
    byName[name] = std::move(file);
    fromRaw[name] = raw;
  }
  if (ec) {
    error = "cannot read the folder " + folder + ": " + ec.message();
    return false;
  }
  for (auto& [name, file] : byName) out.files.push_back(std::move(file));
  std::sort(out.skipped.begin(), out.skipped.end());
  return true;
}

void LeaveOutUnplayableModules(ShowFolder& show) {
  auto unplayable = [&](const PackedFile& file) {
    if (!EndsWith(file.name, ".xm") || ModulePlayer::FromBytes(file.bytes)) return false;
    show.skipped.push_back(file.name + ": not a module the player can play");
    return true;
  };
  show.files.erase(std::remove_if(show.files.begin(), show.files.end(), unplayable), show.files.end());
}

std::vector<std::string> ModuleWarnings(const ShowFolder& show) {
  constexpr double kOpeningHeard = 120.0;  // seconds of each module's opening listened to
  std::vector<std::string> warnings;
  for (const PackedFile& file : show.files) {
    if (!EndsWith(file.name, ".xm")) continue;
    const ModuleSoundness s = CheckModuleSoundness(file.bytes, kOpeningHeard);
    for (const std::string& words : {ModuleCutWords(s), ModuleSilenceWords(s)})
      if (!words.empty()) warnings.push_back(file.name + ": " + words);
  }
  return warnings;
}

std::vector<std::string> PictureWarnings(const ShowFolder& show) {
  // Four screens' worth: more than any part of the show draws from one picture.
  constexpr int64_t kLargestUseful = 4 * 640 * 480;
  std::vector<std::string> warnings;
  for (const PackedFile& file : show.files) {
    int64_t w = 0, h = 0;
    if (!EndsWith(file.name, ".scr") || !DeclaredPictureSize(file.bytes, w, h) || w * h <= kLargestUseful)
      continue;
    const int64_t megabytes = (w * h * 4 + (1 << 19)) >> 20;
    warnings.push_back(file.name + ": " + std::to_string(w) + " × " + std::to_string(h) +
                       " pixels, far larger than the 640 × 480 screen: the page needs about " +
                       std::to_string(megabytes) +
                       " MB more memory to hold it and starts later; make it smaller (giftshow-make fits "
                       "photos to the screen)");
  }
  return warnings;
}

bool PackShowPage(const std::string& player, const std::vector<PackedFile>& files, std::string& page,
                  std::string& error) {
  const std::string empty = std::string(kFilesOpen) + kEmptyFiles + kFilesClose;
  const size_t at = player.find(empty);
  if (at == std::string::npos || player.find(empty, at + 1) != std::string::npos) {
    error = "not a player page (its place for the show's files is missing)";
    return false;
  }
  std::string block = std::string(kFilesOpen) + "{\"files\":[";
  for (size_t i = 0; i < files.size(); ++i) {
    if (i != 0) block += ",\n";
    // Stored deflated where that is smaller (the modules, the pictures); as they are otherwise.
    const std::vector<uint8_t> packed = Deflate(files[i].bytes);
    const bool deflated = !packed.empty() && packed.size() < files[i].bytes.size();
    block += "{\"name\":" + JsonString(files[i].name) + (deflated ? ",\"deflated\":\"" : ",\"data\":\"") +
             Base64Encode(deflated ? packed : files[i].bytes) + "\"}";
  }
  block += "]}";
  block += kFilesClose;
  page = player.substr(0, at) + block + player.substr(at + empty.size());
  return true;
}

bool UnpackShowPage(const std::string& page, std::vector<PackedFile>& files, std::string& error) {
  files.clear();
  const size_t open = page.find(kFilesOpen);
  const size_t close = open == std::string::npos ? open : page.find(kFilesClose, open);
  if (close == std::string::npos) {
    error = "no files block";
    return false;
  }
  // The block as PackShowPage writes it: names are JSON strings without quotes or backslashes
  // inside once unescaped here for the few escapes it makes.
  const std::string block = page.substr(open + std::char_traits<char>::length(kFilesOpen),
                                        close - open - std::char_traits<char>::length(kFilesOpen));
  size_t at = 0;
  while ((at = block.find("{\"name\":\"", at)) != std::string::npos) {
    at += 9;
    std::string name;
    while (at < block.size() && block[at] != '"') {
      if (block[at] == '\\' && at + 1 < block.size()) {
        if (block[at + 1] == 'u' && at + 5 < block.size()) {
          name += static_cast<char>(std::stoi(block.substr(at + 2, 4), nullptr, 16));
          at += 6;
        } else {
          name += block[at + 1];
          at += 2;
        }
      } else {
        name += block[at++];
      }
    }
    static const std::string kDeflated = "\",\"deflated\":\"", kData = "\",\"data\":\"";
    const bool deflated = block.compare(at, kDeflated.size(), kDeflated) == 0;
    const size_t data = deflated                                       ? at + kDeflated.size()
                        : block.compare(at, kData.size(), kData) == 0 ? at + kData.size()
                                                                       : std::string::npos;
    const size_t end = data == std::string::npos ? data : block.find('"', data);
    if (end == std::string::npos) {
      error = "a file without data";
      return false;
    }
    PackedFile file;
    file.name = name;
    std::vector<uint8_t> stored;
    if (!Base64Decode(block.substr(data, end - data), deflated ? stored : file.bytes) ||
        (deflated && !Inflate(stored, file.bytes))) {
      error = "bad data for " + name;
      return false;
    }
    files.push_back(std::move(file));
    at = end;
  }
  return true;
}
