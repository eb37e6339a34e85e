// File names inside the program are UTF-8 (glyph files such as "а.scr"). These turn them into
// filesystem paths and back. On Windows a UTF-8 name becomes a wide-character path, so it names the
// same file whatever the system's code page is; a name that is not UTF-8 at all (a raw code page
// 1251 glyph name) is taken in the system's code page, as the narrow API would take it. Elsewhere a
// name is its bytes.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path Utf8Path(const std::string& name);
std::string Utf8String(const std::filesystem::path& path);

#ifdef _WIN32
// The wide-character form of name as above; empty when it has none.
std::wstring WideFileName(const char* name);
#endif
