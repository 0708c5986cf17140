/*
 * Passes each log line to the registered sinks, which the log does not own. FileLogSink formats
 * lines into its buffer and hands them to the system at a flush, moving a file that would grow too
 * large aside first; a second, simpler path empties the buffer after a crash.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/crash_safe_file.h"
#include "platform/stored_log_line.h"

namespace sky {
namespace {

// A function-local static is built at its first use, so a sink can register even while other
// globals are still being initialised.
std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}

// Writes out what the sink holds when the process crashes.
void FlushSinkOnCrash(void* sink) { static_cast<FileLogSink*>(sink)->FlushAfterCrash(); }

}  // namespace

// The fallback for sinks that do not join for themselves. A sink whose Write() forwards to
// WriteJoined() must override this one, or the two would call each other without end.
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

void Log::WriteDetail(std::string_view head, std::string_view text) {
  for (LogSink* sink : Sinks()) {
    if (sink->TakesDetails()) sink->WriteJoined(head, text);
  }
}

void Log::Flush() {
  for (LogSink* sink : Sinks()) sink->Flush();
}

void Log::AddSink(LogSink* sink) { Sinks().push_back(sink); }

// A sink has to be removed before it dies, since the list holds bare pointers. Removing one that
// was not added does nothing.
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
  FlushOnCrash(FlushSinkOnCrash, this);
}

// Crash handling lets go of the sink first, so that a crash during the rest of the destructor does
// not reach a sink that is half gone.
FileLogSink::~FileLogSink() {
  ForgetOnCrash(this);
  Flush();
  if (fd_ >= 0) close(fd_);
}

void FileLogSink::Open() {
  fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    open_error_ = std::strerror(errno);
    return;
  }
  // The file is opened for appending and may already hold lines, so the count towards rotation
  // starts at its present size. If that cannot be read, it starts at 0.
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
  // Checked before the write: with 4,194,000 bytes in the file, 500 more would pass 4,194,304, so
  // they open the new file instead. Reaching the limit exactly does not rotate.
  if (file_bytes_ + buffered_ > kRotateBytes) Rotate();
  if (fd_ < 0) return;
  WriteAll(fd_, buffer_.data(), buffered_);
  file_bytes_ += buffered_;
  buffered_ = 0;
}

// Does not rotate, because building the new file name may allocate, which a signal handler must
// not do.
void FileLogSink::FlushAfterCrash() {
  if (fd_ >= 0) WriteAll(fd_, buffer_.data(), buffered_);
  buffered_ = 0;
}

// A failed rename keeps writing to the same file rather than losing the lines.
void FileLogSink::Rotate() {
  if (std::rename(path_.c_str(), (path_ + ".1").c_str()) != 0) return;
  // The descriptor follows the renamed file, so without a reopen lines would go on into the old
  // one.
  close(fd_);
  Open();
}

void StderrLogSink::Write(std::string_view line) { WriteJoined(line, {}); }

void StderrLogSink::WriteJoined(std::string_view head, std::string_view text) {
  std::array<char, kMaxStoredLineBytes> stored;
  std::fwrite(stored.data(), 1, FormatStoredLine(head, text, stored), stderr);
}

}  // namespace sky
