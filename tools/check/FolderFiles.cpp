// The check reads every file through the show's own careful reading (regular files only, never
// blocking, a cap by kind), and says in plain words why one could not be read.
#include "tools/check/FolderFiles.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/DataFile.h"
#include "platform/files/Utf8Path.h"

FileRead ReadFolderFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::error_code error;
  const auto status = std::filesystem::status(Utf8Path(path), error);
  if (status.type() == std::filesystem::file_type::not_found) return FileRead::missing;
  if (error) return FileRead::unreadable;
  if (status.type() != std::filesystem::file_type::regular) return FileRead::notAFile;
  switch (ReadDataFile(path.c_str(), static_cast<size_t>(maxBytes), bytes)) {
    case DataFileRead::kRead:
      return FileRead::read;
    case DataFileRead::kTooLarge:
      return FileRead::tooLarge;
    case DataFileRead::kCannotOpen:
      break;
  }
  return FileRead::unreadable;
}

std::string FileReadWords(FileRead result, const std::string& path) {
  switch (result) {
    case FileRead::read:
      return "read";
    case FileRead::missing:
      return "missing";
    case FileRead::notAFile:
      return "not a file (a folder, a pipe or a device): the show cannot read it";
    case FileRead::tooLarge:
      return "too large to be read";
    case FileRead::unreadable:
      break;
  }
  return "cannot be opened (" + path + ": no permission or a read error)";
}

std::string ByteSize(uint64_t bytes) {
  char text[32];
  if (bytes < 10000) {
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  } else if (bytes < 10000000) {
    std::snprintf(text, sizeof text, "%.0f kB", bytes / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  }
  return text;
}
