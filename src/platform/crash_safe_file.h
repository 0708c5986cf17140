#pragma once
// What buffered files need to be written out when the process crashes. A signal handler may
// not allocate or take a lock, so the handler calls plain functions from a fixed table; then
// the signal goes on as it would have gone: a fault happens again on return, now under the
// handler before ours, and a sent signal is sent again.

#include <cstddef>

namespace sky {

// All of `bytes`, retrying short writes, until the file refuses them (a full disk): a file
// that cannot be written must not stop the game. Safe in a signal handler.
void WriteAll(int fd, const char* bytes, std::size_t size);

using CrashFlush = void (*)(void* target);
// From now on a crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) calls
// `flush(target)` first, until ForgetOnCrash(target). False when the table is full.
bool FlushOnCrash(CrashFlush flush, void* target);
void ForgetOnCrash(void* target);

}  // namespace sky
