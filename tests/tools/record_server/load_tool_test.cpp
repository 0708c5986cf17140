// The load tool, in miniature: seeding, a short mixed run, and its bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "helpers/local_https_record_server.h"

namespace sky {
namespace {

// An exitCode of -1 means that the tool could not be started or did not exit normally, for example
// because a signal ended it.
struct ToolRun {
  int exitCode;
  std::string output;
};

ToolRun RunLoadTool(const std::string& arguments) {
  // Error output is merged into standard output, since popen reads only the latter and the failure
  // messages below print it.
  const std::string command = std::string(SKYLANES_RECORD_LOAD) + " " + arguments + " 2>&1";
  ToolRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (const size_t got = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, got);
  // pclose waits for the tool to end and returns a wait status, which has to be unpacked to get
  // the exit code.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(LoadTool, SeedsThenPostsAndReadsAndPrintsTheFigures) {
  const test::LocalHttpsRecordServer server;
  const std::string target = "--port " + std::to_string(server.Port()) + " --ca-file " +
                             server.Certificates().caCertificate.string();
  const ToolRun run = RunLoadTool(target + " --devices 20 --clients 4 --seconds 0.3");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* line : {"seeded 20 devices", "run: 4 clients", "0 errors",
                           "setrecord: ", "getrecord (rank): ", "p99 "}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // A host that is not local must be refused with exactly code 2, while too many clients may fail
  // with any nonzero code.
  EXPECT_EQ(RunLoadTool(target + " --host 192.0.2.1").exitCode, 2);
  EXPECT_NE(RunLoadTool(target + " --clients 5000").exitCode, 0);
}

}  // namespace
}  // namespace sky
