// The text files: opened only for reading (created empty when missing), read line by line.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files/DataFile.h"
#include "platform/Presentation.h"

namespace {
constexpr int kFileCount = 16;          // file numbers 0..15; the show uses 0 only
std::FILE* files[kFileCount] = {};      // open file under each number, or none
std::FILE* current = nullptr;           // the file ReadTextLine reads
char textBuffer[kTextBufferSize];       // the last line read, zero-terminated

void CloseFile(int file) {
  if (files[file] == nullptr) return;
  if (current == files[file]) current = nullptr;
  std::fclose(files[file]);
  files[file] = nullptr;
}

// Opens name for reading only, so nothing can ever change or truncate it. A missing file is
// created empty first. Anything but a regular file (a folder, a pipe, a device) is refused.
std::FILE* OpenForReading(const char* name) {
  int fd = OpenDataFile(name);
  if (fd < 0 && CreateEmptyDataFile(name)) fd = OpenDataFile(name);
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, "rb");
  if (stream == nullptr) close(fd);
  return stream;
}
}  // namespace

void OpenTextFile(int file, const char* name) {
  current = nullptr;
  if (file < 0 || file >= kFileCount || name == nullptr) return;
  CloseFile(file);
  files[file] = OpenForReading(name);
  current = files[file];
}

std::string ReadTextLine() {
  size_t length = 0;
  if (current != nullptr) {
    for (;;) {
      const int c = std::getc(current);
      if (c == EOF || c == '\0' || c == '\n') break;
      if (c == '\r') {
        const int next = std::getc(current);
        if (next != '\n' && next != EOF) std::ungetc(next, current);
        break;
      }
      // The buffer keeps room for the terminating zero; a longer line is cut there and the
      // next read goes on from the cut.
      if (length == kTextBufferSize - 1) {
        std::ungetc(c, current);
        break;
      }
      textBuffer[length++] = static_cast<char>(c);
    }
  }
  textBuffer[length] = '\0';
  return std::string(textBuffer, length);
}

void CloseAllFiles() {
  for (int file = 0; file < kFileCount; ++file) CloseFile(file);
  current = nullptr;
}
