// File names inside the program are UTF-8 (glyph files such as "а.scr"). These turn them into
// filesystem paths and back without the system's code page, so on Windows they become
// wide-character paths that name the same file whatever the code page is.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path Utf8Path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

inline std::string Utf8String(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
