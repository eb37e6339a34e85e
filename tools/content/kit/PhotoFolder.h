// The photos of the author's folder: every file looked at, the pictures the kit reads kept in
// natural order, the others named with the reason they are left out.
#pragma once
#include <string>
#include <vector>

struct PhotoFolder {
  std::vector<std::string> photos;   // paths of files in a format the kit reads, in natural order
  std::vector<std::string> skipped;  // "name: why" for each other file (hidden files aside)
};

// Looks at every regular file of the folder by its content (names do not matter); files whose
// names start with "." are the system's and are passed over.
PhotoFolder ListPhotos(const std::string& folder);
// Names in the order people number them: "photo2" before "photo10", case ignored, numbers by value.
bool NaturalLess(const std::string& a, const std::string& b);
// The file name of a path.
std::string FileNameOf(const std::string& path);
