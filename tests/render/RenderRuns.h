// Runs of the giftshow-render program from tests: its exit code and what it printed.
#pragma once
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestFiles.h"

namespace testsupport {

struct RenderRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

#ifdef _WIN32
// For the Windows command interpreter; the tests' names hold no double quotes.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
#else
inline std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
#endif

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs giftshow-render with args (already quoted where needed) in folder; its output is caught
// in files of `scratch`.
inline RenderRun Render(const std::string& folder, const std::string& args, const TempFolder& scratch) {
  const std::string out = scratch.PathOf("render.out"), err = scratch.PathOf("render.err");
#ifdef _WIN32
  const std::string command = "cd /d " + Quoted(folder) + " && " + Quoted(GIFT_RENDER) + " " + args + " >" +
                              Quoted(out) + " 2>" + Quoted(err) + " <NUL";
  RenderRun run;
  run.exitCode = std::system(command.c_str());
#else
  const std::string command = "cd " + Quoted(folder) + " && " + Quoted(GIFT_RENDER) + " " + args + " >" +
                              Quoted(out) + " 2>" + Quoted(err) + " </dev/null";
  const int status = std::system(command.c_str());
  RenderRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  run.out = ReadText(out);
  run.err = ReadText(err);
  return run;
}

}  // namespace testsupport
