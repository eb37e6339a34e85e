// Data files by bare name: regular files only, opened without blocking, read up to a cap.
#include "platform/files/DataFile.h"
#include "platform/files/Utf8Path.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <string>
#else
#include <unistd.h>
#endif

namespace {
#ifdef _WIN32
using FileInfo = struct _stat64;
int InfoOf(int fd, FileInfo* info) { return _fstat64(fd, info); }
bool IsRegular(const FileInfo& info) { return (info.st_mode & _S_IFMT) == _S_IFREG; }
int CloseFile(int fd) { return _close(fd); }
long long ReadSome(int fd, uint8_t* data, size_t size) {
  return _read(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}
// A bare name on Windows can be no pipe; a device name (NUL, CON) is refused as not a regular file.
int OpenReadOnly(const char* name) {
  const std::wstring wide = WideFileName(name);
  return wide.empty() ? -1 : _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
int CreateExclusive(const char* name) {
  const std::wstring wide = WideFileName(name);
  return wide.empty() ? -1
                      : _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                               _S_IREAD | _S_IWRITE);
}
#else
using FileInfo = struct stat;
int InfoOf(int fd, FileInfo* info) { return fstat(fd, info); }
bool IsRegular(const FileInfo& info) { return S_ISREG(info.st_mode); }
int CloseFile(int fd) { return close(fd); }
long long ReadSome(int fd, uint8_t* data, size_t size) { return read(fd, data, size); }
// O_NONBLOCK: a named pipe with no writer would otherwise hold open() for ever. Only a regular
// file passes the check in OpenDataFile, and reads of one never wait, so the flag is cleared there.
int OpenReadOnly(const char* name) {
  int fd;
  do {
    fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}
// O_EXCL: never truncates or follows into anything that is already there.
int CreateExclusive(const char* name) {
  return open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
}
#endif

// Reads what is left after the size fstat gave in pieces of this size.
constexpr size_t kReadChunk = 64u * 1024;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) CloseFile(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// read() into [data, data + size) until it is full or the file ends; the count read, -1 on an error.
long long ReadFully(int fd, uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const long long got = ReadSome(fd, data + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<long long>(done);
}

DataFileRead ReadAll(int fd, size_t maxBytes, std::vector<uint8_t>& bytes) {
  FileInfo info {};
  if (InfoOf(fd, &info) != 0 || info.st_size < 0) return DataFileRead::kCannotOpen;
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return DataFileRead::kTooLarge;
  // The size known now is read in one piece; the file may still have shrunk or grown meanwhile.
  bytes.resize(static_cast<size_t>(info.st_size));
  const long long first = ReadFully(fd, bytes.data(), bytes.size());
  if (first < 0) return DataFileRead::kCannotOpen;
  bytes.resize(static_cast<size_t>(first));
  uint8_t chunk[kReadChunk];
  for (;;) {
    const long long got = ReadFully(fd, chunk, sizeof chunk);
    if (got < 0) return DataFileRead::kCannotOpen;
    if (got == 0) return DataFileRead::kRead;
    if (static_cast<size_t>(got) > maxBytes - bytes.size()) return DataFileRead::kTooLarge;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}
}  // namespace

int OpenDataFile(const char* name) {
  if (name == nullptr || *name == '\0') return -1;
  const int fd = OpenReadOnly(name);
  if (fd < 0) return -1;
  FileInfo info {};
  if (InfoOf(fd, &info) != 0 || !IsRegular(info)) {
    CloseFile(fd);
    return -1;
  }
#ifndef _WIN32
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
#endif
  return fd;
}

bool CreateEmptyDataFile(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  const int fd = CreateExclusive(name);
  if (fd < 0) return false;
  CloseFile(fd);
  return true;
}

DataFileRead ReadDataFile(const char* name, size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const Descriptor file(OpenDataFile(name));
  if (file.get() < 0) return DataFileRead::kCannotOpen;
  DataFileRead result;
  try {
    result = ReadAll(file.get(), maxBytes, bytes);
  } catch (const std::bad_alloc&) {
    result = DataFileRead::kTooLarge;
  } catch (...) {
    result = DataFileRead::kCannotOpen;
  }
  if (result != DataFileRead::kRead) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return result;
}
