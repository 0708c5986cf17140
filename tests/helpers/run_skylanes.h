#pragma once
// Runs the built skylanes executable with arguments, capturing what it prints.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace sky::test {

struct ProcessResult {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

// `runner`, when given, is a command that runs the executable (e.g. as another user).
inline ProcessResult RunSkylanes(const std::string& args, const std::string& runner = "") {
  const std::string command = runner + " " + SKYLANES_BINARY + " " + args + " 2>&1";
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The executable running in the background with its output discarded, for tests that stop
// it from outside. It is killed when the object goes, if it still runs.
class SkylanesProcess {
 public:
  explicit SkylanesProcess(const std::string& args) {
    // exec: the shell becomes the game, so that a signal to this pid reaches the game itself.
    std::string command = "exec " + std::string(SKYLANES_BINARY) + " " + args + " >/dev/null 2>&1";
    char shell[] = "/bin/sh";
    char dash_c[] = "-c";
    char* argv[] = {shell, dash_c, command.data(), nullptr};
    if (posix_spawn(&pid_, shell, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~SkylanesProcess() { Kill(); }
  SkylanesProcess(const SkylanesProcess&) = delete;
  SkylanesProcess& operator=(const SkylanesProcess&) = delete;

  // SIGKILL, as a crash or a phone's task killer ends a game; nothing of it runs after.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Reap(0);
  }
  // Whether it has ended by itself (or been killed).
  bool Ended() {
    if (pid_ > 0) Reap(WNOHANG);
    return pid_ <= 0;
  }
  // The exit code once it has ended on its own; -1 after a signal or while it runs.
  int ExitCode() const { return pid_ <= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

 private:
  void Reap(int options) {
    if (waitpid(pid_, &status_, options) == pid_) pid_ = -1;
  }

  pid_t pid_ = -1;
  int status_ = -1;  // no exit status until reaped
};

}  // namespace sky::test
