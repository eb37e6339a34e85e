// Data files by bare name: regular files only, opened without blocking, read up to a cap.
#include "platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace {
// Reads what is left after the size fstat gave in pieces of this size.
constexpr size_t kReadChunk = 64u * 1024;

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// read() into [data, data + size) until it is full or the file ends; the count read, -1 on an error.
ssize_t ReadFully(int fd, uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, data + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

DataFileRead ReadAll(int fd, size_t maxBytes, std::vector<uint8_t>& bytes) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < 0) return DataFileRead::kCannotOpen;
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) return DataFileRead::kTooLarge;
  // The size known now is read in one piece; the file may still have shrunk or grown meanwhile.
  bytes.resize(static_cast<size_t>(info.st_size));
  const ssize_t first = ReadFully(fd, bytes.data(), bytes.size());
  if (first < 0) return DataFileRead::kCannotOpen;
  bytes.resize(static_cast<size_t>(first));
  uint8_t chunk[kReadChunk];
  for (;;) {
    const ssize_t got = ReadFully(fd, chunk, sizeof chunk);
    if (got < 0) return DataFileRead::kCannotOpen;
    if (got == 0) return DataFileRead::kRead;
    if (static_cast<size_t>(got) > maxBytes - bytes.size()) return DataFileRead::kTooLarge;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}
}  // namespace

int OpenDataFile(const char* name) {
  if (name == nullptr || *name == '\0') return -1;
  // O_NONBLOCK: a named pipe with no writer would otherwise hold open() for ever. Only a regular
  // file passes the check below, and reads of one never wait, so the flag is cleared again.
  int fd;
  do {
    fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool CreateEmptyDataFile(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  // O_EXCL: never truncates or follows into anything that is already there.
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return false;
  close(fd);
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
