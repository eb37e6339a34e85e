// The text files: opened only for reading (created empty when missing), read line by line.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files/DataFile.h"
#include "platform/files/TextFiles.h"
#include "platform/Presentation.h"
#include "platform/RunContext.h"

namespace {
constexpr int kFileCount = TextFiles::kFileCount;

void CloseFile(TextFiles& text, int file) {
  if (text.files[file] == nullptr) return;
  if (text.current == text.files[file]) text.current = nullptr;
  std::fclose(text.files[file]);
  text.files[file] = nullptr;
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

TextFiles::TextFiles() : buffer(new char[kTextBufferSize]) {}

TextFiles::~TextFiles() {
  for (int file = 0; file < kFileCount; ++file) CloseFile(*this, file);
}

void OpenTextFile(int file, const char* name) {
  TextFiles& text = CurrentRun().text;
  text.current = nullptr;
  if (file < 0 || file >= kFileCount || name == nullptr) return;
  CloseFile(text, file);
  text.files[file] = OpenForReading(name);
  text.current = text.files[file];
}

std::string ReadTextLine() {
  TextFiles& text = CurrentRun().text;
  std::FILE* const current = text.current;
  char* const textBuffer = text.buffer.get();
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
  TextFiles& text = CurrentRun().text;
  for (int file = 0; file < kFileCount; ++file) CloseFile(text, file);
  text.current = nullptr;
}
