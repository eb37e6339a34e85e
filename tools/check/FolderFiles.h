// Reading a show folder's files for the check: regular files only, never blocking, with a cap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class FileRead { read, missing, notAFile, tooLarge, unreadable };

// Reads the whole file at path when it is a regular file of at most maxBytes.
FileRead ReadFolderFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes);
// Plain words for a result other than read ("missing", "a folder, not a file", ...).
std::string FileReadWords(FileRead result, const std::string& path);
// "1.2 MB", "640 bytes".
std::string ByteSize(uint64_t bytes);
