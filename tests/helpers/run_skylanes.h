#pragma once
// Runs the built skylanes executable with arguments, capturing what it prints.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace sky::test {

struct ProcessResult {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

inline ProcessResult RunSkylanes(const std::string& args) {
  const std::string command = std::string(SKYLANES_BINARY) + " " + args + " 2>&1";
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace sky::test
