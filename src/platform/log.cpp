#include "platform/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/stored_log_line.h"

namespace sky {
namespace {

std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}

// The file sinks alive, for the crash handler: a fixed table, as a signal handler may not
// allocate or take a lock.
constexpr int kMaxFileSinks = 8;
FileLogSink* g_file_sinks[kMaxFileSinks] = {};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[std::size(kCrashSignals)];

// Writes out what the log holds, then hands the signal on as it would have gone: a fault
// happens again on return, now under the previous handler; a sent signal is sent again.
void FlushOnCrash(int signal, siginfo_t* info, void*) {
  for (FileLogSink* sink : g_file_sinks) {
    if (sink) sink->FlushAfterCrash();
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  }
  if (info->si_code <= 0) raise(signal);
}

void InstallCrashHandler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = FlushOnCrash;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
      sigaction(kCrashSignals[i], &action, &g_previous[i]);
    }
    return true;
  }();
  (void)installed;
}

void Track(FileLogSink* sink, FileLogSink* replacing) {
  for (FileLogSink*& slot : g_file_sinks) {
    if (slot == replacing) {
      slot = sink;
      return;
    }
  }
}

// All of `bytes`, retrying short writes, until the file refuses them (a full disk): a log
// that cannot be written must not stop the game.
void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

}  // namespace

void LogSink::WriteJoined(std::string_view head, std::string_view text) {
  std::string line;
  line.reserve(head.size() + text.size());
  line.append(head).append(text);
  Write(line);
}

void Log::Write(std::string_view line) {
  for (LogSink* sink : Sinks()) sink->Write(line);
}

void Log::Write(std::string_view head, std::string_view text) {
  for (LogSink* sink : Sinks()) sink->WriteJoined(head, text);
}

void Log::WriteFailure(std::string_view line) {
  Write(line);
  Flush();
}

void Log::WriteDetail(std::string_view line) {
  for (LogSink* sink : Sinks()) {
    if (sink->TakesDetails()) sink->Write(line);
  }
}

void Log::Flush() {
  for (LogSink* sink : Sinks()) sink->Flush();
}

void Log::AddSink(LogSink* sink) { Sinks().push_back(sink); }

void Log::RemoveSink(LogSink* sink) { std::erase(Sinks(), sink); }

bool LogCapture::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

int LogCapture::CountPrefix(std::string_view prefix) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return std::string_view(l).starts_with(prefix);
  }));
}

FileLogSink::FileLogSink(std::string path) : path_(std::move(path)) {
  Open();
  InstallCrashHandler();
  Track(this, nullptr);
}

FileLogSink::~FileLogSink() {
  Track(nullptr, this);
  Flush();
  if (fd_ >= 0) close(fd_);
}

void FileLogSink::Open() {
  fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    open_error_ = std::strerror(errno);
    return;
  }
  struct stat status {};
  file_bytes_ = fstat(fd_, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

void FileLogSink::Write(std::string_view line) { WriteJoined(line, {}); }

void FileLogSink::WriteJoined(std::string_view head, std::string_view text) {
  if (fd_ < 0) return;
  if (buffer_.size() - buffered_ < kMaxStoredLineBytes) Flush();
  const StoredLineBuffer room(buffer_.data() + buffered_, kMaxStoredLineBytes);
  buffered_ += FormatStoredLine(head, text, room);
}

void FileLogSink::Flush() {
  if (fd_ < 0 || buffered_ == 0) return;
  if (file_bytes_ + buffered_ > kRotateBytes) Rotate();
  if (fd_ < 0) return;
  WriteAll(fd_, buffer_.data(), buffered_);
  file_bytes_ += buffered_;
  buffered_ = 0;
}

void FileLogSink::FlushAfterCrash() {
  if (fd_ >= 0) WriteAll(fd_, buffer_.data(), buffered_);
  buffered_ = 0;
}

// A failed rename keeps writing to the same file rather than losing the lines.
void FileLogSink::Rotate() {
  if (std::rename(path_.c_str(), (path_ + ".1").c_str()) != 0) return;
  close(fd_);
  Open();
}

void StderrLogSink::Write(std::string_view line) { WriteJoined(line, {}); }

void StderrLogSink::WriteJoined(std::string_view head, std::string_view text) {
  std::array<char, kMaxStoredLineBytes> stored;
  std::fwrite(stored.data(), 1, FormatStoredLine(head, text, stored), stderr);
}

}  // namespace sky
