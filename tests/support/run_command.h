// Running a command from a test: its exit status and what it wrote.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace gt {

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command; its standard error joins the output unless `withErrors` is false.
inline RunResult Run(const std::string& command, bool withErrors = true) {
  RunResult r;
  FILE* pipe = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Without blanks and line breaks, to match pieces of pretty-printed output.
inline std::string Squeeze(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

#ifdef ZQ_TEST_ZQDRIVE
// The driver as a user runs it; one that takes more than `seconds` is stopped (status 124), so
// that a hang fails its test instead of blocking the suite.
inline RunResult Drive(const std::string& arguments, bool withErrors = true, int seconds = 300) {
  return Run("timeout -k 5 " + std::to_string(seconds) + " " + Quote(ZQ_TEST_ZQDRIVE) + " " + arguments, withErrors);
}
#endif

}  // namespace gt
