// Opening the show's data files (pictures, modules, the text file): the one place that turns a bare
// name into bytes, so every kind of file is opened the same careful way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Byte caps by kind of file. A picture file never needs more than the largest decode any decoder
// accepts (256 MiB of pixels) plus headers; tracker modules of real songs stay far below 64 MiB.
constexpr size_t kMaxPictureFileBytes = 512u * 1024 * 1024;
constexpr size_t kMaxModuleFileBytes = 64u * 1024 * 1024;

enum class DataFileRead {
  kRead,        // bytes holds the whole file
  kCannotOpen,  // missing, not allowed, or no regular file (a folder, a pipe, a device): nothing read
  kTooLarge,    // a regular file longer than the cap: refused before it is read in full
};

// Opens name, relative to the current folder, for reading. Answers an open descriptor (closed on
// exec, blocking reads) only for a regular file, reached directly or through symbolic links; -1
// for anything else. Never waits: a named pipe without a writer is refused at once.
int OpenDataFile(const char* name);

// Creates name as an empty file when nothing of that name exists; answers whether it did.
// An existing file is never touched.
bool CreateEmptyDataFile(const char* name);

// Reads the whole regular file name into bytes (replacing what it held), never holding more than
// maxBytes of it. Called by LoadPicture and the module loaders before any decoding. Throws nothing:
// memory that runs out while reading counts as a file too large to hold.
DataFileRead ReadDataFile(const char* name, size_t maxBytes, std::vector<uint8_t>& bytes);
