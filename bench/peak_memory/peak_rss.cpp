// Runs a program and prints the peak resident memory the kernel reports for it, in KiB:
//   skylanes_peak_rss PROGRAM [ARGS...]
// A program started straight from a large process (a benchmark that has drawn frames, say)
// inherits that process's peak as its own; started from this small one, it reports its own.
// Exits with the program's exit code, or 127 when it cannot be started.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: skylanes_peak_rss PROGRAM [ARGS...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 127;
  std::printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
