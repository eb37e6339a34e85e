// The check reads every file the way the show can: regular files only, opened without blocking
// (a named pipe never hangs the check), refused past a size cap before anything is read.
#include "tools/check/FolderFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

FileRead ReadFolderFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return errno == ENOENT ? FileRead::missing : FileRead::unreadable;
  if (!S_ISREG(info.st_mode)) return FileRead::notAFile;
  if (static_cast<uint64_t>(info.st_size) > maxBytes) return FileRead::tooLarge;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FileRead::unreadable;
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    return FileRead::notAFile;
  }
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      return FileRead::unreadable;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
      close(fd);
      return FileRead::tooLarge;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(fd);
  return FileRead::read;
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
