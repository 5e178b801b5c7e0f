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

// `environment` is prefixed to the command as NAME=VALUE words.
inline Outcome Drive(const std::string& arguments, const std::string& environment = "") {
  char path[] = "/tmp/zqdrive-test-XXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  gt::RunResult r =
      gt::Run("(" + environment + " " + gt::Quote(ZQ_TEST_ZQDRIVE) + " " + arguments + " 2>" + path + ")", false);
  Outcome o{r.status, r.output, ReadFile(path)};
  std::remove(path);
  return o;
}

}  // namespace drv
