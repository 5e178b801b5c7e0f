// Running the driver with its standard output and standard error apart, and an environment.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/run_command.h"

namespace drv {

struct Outcome {
  int status = -1;  // -1: ended by a signal (a crash, or a sanitizer's abort)
  std::string out, err;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Status of a run that was stopped for taking longer than it was given.
inline constexpr int kTimedOut = 124;

// `environment` is prefixed to the command as NAME=VALUE words. A run that takes more than
// `seconds` is stopped (status kTimedOut), so that a hang fails its test instead of blocking.
inline Outcome Drive(const std::string& arguments, const std::string& environment = "", int seconds = 300) {
  char path[] = "/tmp/zqdrive-test-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  gt::RunResult r = gt::Run("(" + environment + " timeout -k 5 " + std::to_string(seconds) + " " +
                                gt::Quote(ZQ_TEST_ZQDRIVE) + " " + arguments + " 2>" + path + ")",
                            false);
  Outcome o{r.status, r.output, ReadFile(path)};
  std::remove(path);
  return o;
}

}  // namespace drv
