// The text files of a run: the file open under each number, the one being read, the text buffer.
#pragma once
#include <cstdio>
#include <memory>

#include "platform/Presentation.h"

struct TextFiles {
  static constexpr int kFileCount = 16;  // file numbers 0..15; the show uses 0 only

  TextFiles();
  ~TextFiles();  // closes what is still open: a run never leaves a file behind
  TextFiles(const TextFiles&) = delete;
  TextFiles& operator=(const TextFiles&) = delete;

  std::FILE* files[kFileCount] = {};  // open file under each number, or none
  std::FILE* current = nullptr;       // the file ReadTextLine reads
  std::unique_ptr<char[]> buffer;     // the text buffer: the last line read, zero-terminated
};
