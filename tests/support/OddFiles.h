// Things under a data file's name that are no plain file: a folder, a named pipe, a link to an
// endless device, a file far past any cap. And a guard that ends a test program that hangs on one.
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#ifdef _WIN32
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/files/Utf8Path.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testsupport {

enum class OddFile { kFolder, kNamedPipe, kLinkToDevZero, kHugeSparseFile };

inline const char* OddFileName(OddFile kind) {
  switch (kind) {
    case OddFile::kFolder: return "Folder";
    case OddFile::kNamedPipe: return "NamedPipe";
    case OddFile::kLinkToDevZero: return "LinkToDevZero";
    case OddFile::kHugeSparseFile: return "HugeSparseFile";
  }
  return "Unknown";
}

inline void PrintTo(OddFile kind, std::ostream* out) { *out << OddFileName(kind); }

inline std::string OddFileTestName(const ::testing::TestParamInfo<OddFile>& info) {
  return OddFileName(info.param);
}

#ifdef _WIN32
// Windows has no named pipes or device links under a file's name in an ordinary folder.
constexpr OddFile kOddFiles[] = {OddFile::kFolder, OddFile::kHugeSparseFile};

inline void MakeOddFile(OddFile kind, const std::string& path) {
  std::error_code error;
  switch (kind) {
    case OddFile::kFolder:
      ASSERT_TRUE(std::filesystem::create_directory(Utf8Path(path), error)) << path;
      return;
    case OddFile::kHugeSparseFile: {
      { std::ofstream create(Utf8Path(path), std::ios::binary); }
      std::filesystem::resize_file(Utf8Path(path), std::uintmax_t{2} << 30, error);
      ASSERT_FALSE(error) << path;
      return;
    }
    default:
      FAIL() << "no such odd file on Windows";
  }
}

// Ends the test program after `seconds` unless the guard goes first.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds)
      : watcher_([this, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return over_; })) {
            std::fputs("a test hung: ended by its guard\n", stderr);
            std::_Exit(3);
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    done_.notify_all();
    watcher_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  std::thread watcher_;
};
#else
constexpr OddFile kOddFiles[] = {OddFile::kFolder, OddFile::kNamedPipe, OddFile::kLinkToDevZero,
                                 OddFile::kHugeSparseFile};

// Makes `kind` under path. The sparse file claims 2 GiB but takes no disk space.
inline void MakeOddFile(OddFile kind, const std::string& path) {
  switch (kind) {
    case OddFile::kFolder:
      ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path;
      return;
    case OddFile::kNamedPipe:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
      return;
    case OddFile::kLinkToDevZero:
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0) << path;
      return;
    case OddFile::kHugeSparseFile: {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      ASSERT_GE(fd, 0) << path;
      const int sized = ftruncate(fd, off_t{2} << 30);
      close(fd);
      ASSERT_EQ(sized, 0) << path;
      return;
    }
  }
}

// While it lives, a test that hangs (a read that never ends, an open that waits for ever) ends the
// whole test program after `seconds` instead of holding the run: SIGALRM's default action.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) {
    signal(SIGALRM, SIG_DFL);
    alarm(seconds);
  }
  ~HangGuard() { alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};
#endif

}  // namespace testsupport
