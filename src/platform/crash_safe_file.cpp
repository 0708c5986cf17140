/*
 * Keeps a fixed table of flush functions and runs them from a signal handler when the process
 * crashes. FlushOnCrash takes the first free slot and ForgetOnCrash frees it; a null target marks
 * a slot as free.
 */
#include "platform/crash_safe_file.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace sky {
namespace {

struct Entry {
  std::atomic<CrashFlush> flush{nullptr};
  std::atomic<void*> target{nullptr};
};
constexpr std::size_t kMaxEntries = 16;
Entry g_entries[kMaxEntries];

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[std::size(kCrashSignals)];

void OnCrash(int signal, siginfo_t* info, void*) {
  for (Entry& entry : g_entries) {
    // The target is stored after its function, so a target read first has its own function.
    void* const target = entry.target.load();
    if (target) entry.flush.load()(target);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  }
  // A code of 0 or less marks a signal sent by a process, which would not recur by itself. The
  // raised one stays pending until this handler returns, since its signal is blocked meanwhile.
  if (info->si_code <= 0) raise(signal);
}

void InstallHandler() {
  // Runs once: a second pass would record OnCrash itself as the previous handler.
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = OnCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
      sigaction(kCrashSignals[i], &action, &g_previous[i]);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    // A result of 0 ends the loop too, since repeating it might never finish.
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool FlushOnCrash(CrashFlush flush, void* target) {
  InstallHandler();
  for (Entry& entry : g_entries) {
    if (entry.target.load()) continue;
    entry.flush.store(flush);
    entry.target.store(target);
    return true;
  }
  return false;
}

void ForgetOnCrash(void* target) {
  for (Entry& entry : g_entries) {
    if (entry.target.load() == target) entry.target.store(nullptr);
  }
}

}  // namespace sky
