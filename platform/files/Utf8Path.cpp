#include "platform/files/Utf8Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::wstring WideFileName(const char* name) {
  for (const UINT codePage : {UINT{CP_UTF8}, UINT{CP_ACP}}) {
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int size = MultiByteToWideChar(codePage, flags, name, -1, nullptr, 0);
    if (size <= 1) continue;
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(codePage, flags, name, -1, wide.data(), size) != size) continue;
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
  }
  return {};
}

std::filesystem::path Utf8Path(const std::string& name) { return std::filesystem::path(WideFileName(name.c_str())); }

std::string Utf8String(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
#else
std::filesystem::path Utf8Path(const std::string& name) { return std::filesystem::path(name); }

std::string Utf8String(const std::filesystem::path& path) { return path.string(); }
#endif
