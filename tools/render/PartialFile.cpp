// Temporary names beside the final file, renamed on commit; signals clean up the temporary file.
#include "tools/render/PartialFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The temporary file a signal handler removes; one export at a time per process.
char pendingName[4096];
volatile sig_atomic_t pending = 0;

extern "C" void RemovePendingAndExit(int signal) {
  if (pending) ::unlink(pendingName);
  // Default handling, so the parent sees the program ended by this signal.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void Watch(const std::string& name) {
  if (name.size() >= sizeof pendingName) return;
  std::memcpy(pendingName, name.c_str(), name.size() + 1);
  pending = 1;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action {};
    action.sa_handler = RemovePendingAndExit;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

void Unwatch() {
  pending = 0;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
}

}  // namespace

PartialFile::PartialFile(std::string file) : file_(std::move(file)) {
  temporary_ = file_ + "." + std::to_string(::getpid()) + ".part";
  Watch(temporary_);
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
  Unwatch();
  return true;
}

void PartialFile::Discard() {
  if (done_) return;
  std::remove(temporary_.c_str());
  done_ = true;
  Unwatch();
}
