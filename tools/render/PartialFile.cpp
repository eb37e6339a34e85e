// Temporary names beside the final file, renamed on commit. One signal handler serves every
// pending file: it may only use async-signal-safe calls, so names and the note live in fixed
// buffers filled beforehand.
#include "tools/render/PartialFile.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPending = 8;
char pendingNames[kPending][4096];
volatile sig_atomic_t pendingUsed[kPending];
char note[1024];
volatile sig_atomic_t noteLength = 0;
volatile sig_atomic_t noteFd = 2;
bool handlerInstalled = false;

extern "C" void RemovePendingAndExit(int signal) {
  if (noteLength > 0) {
    const ssize_t wrote = ::write(noteFd, note, static_cast<size_t>(noteLength));
    (void)wrote;
  }
  for (int i = 0; i < kPending; ++i)
    if (pendingUsed[i]) ::unlink(pendingNames[i]);
  // Default handling, so the parent sees the program ended by this signal.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Installed once and left in place: with nothing pending and no note it only ends the program,
// as the default would.
void InstallHandler() {
  if (handlerInstalled) return;
  handlerInstalled = true;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = RemovePendingAndExit;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

}  // namespace

void RemoveOnInterrupt(const std::string& file) {
  if (file.size() >= sizeof pendingNames[0]) return;
  InstallHandler();
  for (int i = 0; i < kPending; ++i) {
    if (pendingUsed[i]) continue;
    std::memcpy(pendingNames[i], file.c_str(), file.size() + 1);
    pendingUsed[i] = 1;
    return;
  }
}

void KeepOnInterrupt(const std::string& file) {
  for (int i = 0; i < kPending; ++i)
    if (pendingUsed[i] && file == pendingNames[i]) pendingUsed[i] = 0;
}

void SetInterruptNote(const std::string& line, int fd) {
  noteLength = 0;
  noteFd = fd;
  if (line.empty()) return;
  InstallHandler();
  const size_t n = std::min(line.size(), sizeof note);
  std::memcpy(note, line.data(), n);
  noteLength = static_cast<sig_atomic_t>(n);
}

PartialFile::PartialFile(std::string file) : file_(std::move(file)) {
  temporary_ = file_ + "." + std::to_string(::getpid()) + ".part";
  RemoveOnInterrupt(temporary_);
}

PartialFile::~PartialFile() { Discard(); }

bool PartialFile::Commit(std::string& error) {
  if (done_) {
    error = "nothing to commit";
    return false;
  }
  if (std::rename(temporary_.c_str(), file_.c_str()) != 0) {
    error = "cannot rename " + temporary_ + " to " + file_ + ": " + std::strerror(errno);
    Discard();
    return false;
  }
  done_ = true;
  KeepOnInterrupt(temporary_);
  return true;
}

void PartialFile::Discard() {
  if (done_) return;
  std::remove(temporary_.c_str());
  done_ = true;
  KeepOnInterrupt(temporary_);
}
