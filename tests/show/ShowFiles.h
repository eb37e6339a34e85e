// Files the show tests write into a temporary folder: BMP pictures, a silent timing module, text.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace showtest {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An uncompressed 24-bit BMP of one colour (0x00RRGGBB), with pixel (0, 0) in `corner`.
inline std::vector<uint8_t> Bmp(int width, int height, uint32_t colour, uint32_t corner) {
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> out{'B', 'M'};
  PutLe(out, 54 + rowBytes * height, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, width, 4);
  PutLe(out, height, 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, rowBytes * height, 4);
  for (int i = 0; i < 4; ++i) PutLe(out, 0, 4);
  for (int y = height - 1; y >= 0; --y) {  // bottom row first
    for (int x = 0; x < width; ++x) PutLe(out, x == 0 && y == 0 ? corner : colour, 3);
    for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

// A silent XM module (no instruments) whose order list is `orders` over patterns of the given row
// counts, `speed` ticks a row at `bpm`: it only drives order position and row.
inline std::vector<uint8_t> TimingModule(const std::vector<int>& orders, const std::vector<int>& rows,
                                         int speed, int bpm) {
  std::vector<uint8_t> out;
  const std::string id = "Extended Module: ";
  out.insert(out.end(), id.begin(), id.end());
  for (int i = 0; i < 20; ++i) out.push_back(i < 6 ? "timing"[i] : 0);  // module name
  out.push_back(0x1A);
  for (int i = 0; i < 20; ++i) out.push_back(i < 11 ? "FastTracker"[i] : ' ');
  PutLe(out, 0x0104, 2);
  PutLe(out, 276, 4);  // header size from this field on
  PutLe(out, static_cast<uint32_t>(orders.size()), 2);
  PutLe(out, 0, 2);    // restart position
  PutLe(out, 2, 2);    // channels
  PutLe(out, static_cast<uint32_t>(rows.size()), 2);
  PutLe(out, 0, 2);    // instruments
  PutLe(out, 1, 2);    // linear frequencies
  PutLe(out, speed, 2);
  PutLe(out, bpm, 2);
  for (int i = 0; i < 256; ++i) out.push_back(i < static_cast<int>(orders.size()) ? orders[i] : 0);
  for (const int count : rows) {
    PutLe(out, 9, 4);  // pattern header size
    out.push_back(0);  // packing type
    PutLe(out, count, 2);
    PutLe(out, 2 * count, 2);
    for (int i = 0; i < 2 * count; ++i) out.push_back(0x80);  // packed empty cell
  }
  return out;
}

// A fresh temporary folder made current for the test; the previous folder is restored after.
class TempFolder {
 public:
  TempFolder() {
    previous_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() /
            ("giftshow_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace showtest
