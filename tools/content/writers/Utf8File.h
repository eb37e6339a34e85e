// Files the content tools write, named in UTF-8 (glyph pictures such as "а.scr"): on Windows they
// are opened through the wide-character API, so the names come out right whatever the code page.
#pragma once
#include <cstdio>
#include <string>

#include "platform/files/Utf8Path.h"

inline std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
#ifdef _WIN32
  const std::filesystem::path wide = Utf8Path(path);
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(wide.c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}
