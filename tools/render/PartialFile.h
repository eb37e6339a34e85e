// A file written under a temporary name beside its final one and renamed only when complete, so an
// interrupted or failed write never leaves a half file under the final name; and the other files an
// export keeps while it works, removed when it is interrupted.
#pragma once
#include <string>

class PartialFile {
 public:
  // The temporary name is FILE.<process id>.part in FILE's folder. While the PartialFile is open,
  // an interrupt or termination signal removes its temporary file before the program ends.
  explicit PartialFile(std::string file);
  ~PartialFile();  // removes the temporary file unless committed
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  const std::string& File() const { return file_; }
  const std::string& TemporaryName() const { return temporary_; }
  // Renames the temporary file to the final name. False with the reason in error (the temporary
  // file is then removed).
  bool Commit(std::string& error);
  // Removes the temporary file (if any) now.
  void Discard();

 private:
  std::string file_;
  std::string temporary_;
  bool done_ = false;  // committed or discarded
};

// Files removed if an interrupt or termination signal ends the program (at most eight at a time).
void RemoveOnInterrupt(const std::string& file);
void KeepOnInterrupt(const std::string& file);
// A line written to descriptor fd (standard error, or a copy of it) when such a signal ends the
// program, e.g. "cancelled: nothing written"; empty: none. Set it while an export runs.
void SetInterruptNote(const std::string& line, int fd);
