// Files that tests write for the program to read: temporary folders and hand-made BMP pictures.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/Utf8Path.h"

namespace testsupport {

using ::Utf8Path;
using ::Utf8String;

// An uncompressed 24-bit BMP, rows stored bottom-up, whose pixel (x, y) has colour(x, y) (0x00RRGGBB).
inline std::vector<uint8_t> MakeBmp24(int width, int height,
                                      const std::function<uint32_t(int x, int y)>& colour) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const auto dataBytes = static_cast<uint32_t>(rowBytes * height);
  std::vector<uint8_t> file(54 + dataBytes, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));  // positive: rows stored bottom-up
  file[26] = 1;
  file[28] = 24;
  put32(34, dataBytes);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &file[54 + static_cast<size_t>((height - 1 - y) * rowBytes)];
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      row[x * 3 + 0] = static_cast<uint8_t>(c);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return file;
}

// A BMP of one colour.
inline std::vector<uint8_t> SolidBmp24(int width, int height, uint32_t colour) {
  return MakeBmp24(width, height, [colour](int, int) { return colour; });
}

// Writes the bytes as the whole file; the test fails when that does not work.
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << path;
}

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Its name holds the process and the running test, so tests run side by side (one
// process each under CTest) never share one. kMakeCurrent also makes it the current folder, for
// code that reads its files from there, and puts the previous current folder back at the end.
class TempFolder {
 public:
  enum Place { kElsewhere, kMakeCurrent };

  // name: the folder's own part of its name; empty takes the running test's suite and name.
  explicit TempFolder(Place place = kElsewhere, std::string name = "") {
    if (name.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "outside-tests";
    }
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests carry slashes in their names
    path_ = std::filesystem::temp_directory_path() /
            ("giftshow-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    if (place == kMakeCurrent) {
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return Utf8String(path_ / Utf8Path(name)); }

  // Write a file into the folder and answer its path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = PathOf(name);
    WriteFile(path, bytes);
    return path;
  }
  std::string WriteText(const std::string& name, const std::string& text) const {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;  // empty unless the folder was made current
};

// One folder for the whole test program, removed when the program ends: for files that several
// tests read, written once.
inline const TempFolder& ProgramFolder() {
  static const TempFolder folder(TempFolder::kElsewhere, "program");
  return folder;
}

}  // namespace testsupport
