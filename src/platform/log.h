#pragma once
// The platform log: the game writes whole lines exactly as it means them (some start
// with a tab); sinks decide where they go. One process-wide log, because the game's
// components write to it from everywhere and tests capture it as a whole.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(std::string_view line) = 0;
  // The line `head` + `text`, as a text from outside is logged behind its prefix: a sink
  // that keeps only the start of a long line need not join a megabyte to store it.
  virtual void WriteJoined(std::string_view head, std::string_view text);
  // Whether the sink also takes the detail lines (Log::WriteDetail).
  virtual bool TakesDetails() const { return false; }
  // Makes the lines written so far durable; a sink that writes at once has nothing to do.
  virtual void Flush() {}
};

class Log {
 public:
  // Sends one line to every sink. The line carries no newline of its own.
  static void Write(std::string_view line);
  // Sends the line `head` + `text` to every sink.
  static void Write(std::string_view head, std::string_view text);
  // A line that reports a failure: written and flushed at once, as a crash may follow.
  static void WriteFailure(std::string_view line);
  // A line for the verbose output only: an explanation that the stored log does not keep.
  static void WriteDetail(std::string_view line);
  // The detail line `head` + `text`, joined by the sinks that take it (no string is made
  // when none does).
  static void WriteDetail(std::string_view head, std::string_view text);
  // Flushes every sink; the engine calls it at the end of each frame.
  static void Flush();
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
};

// Collects every line while it lives; for tests.
class LogCapture final : public LogSink {
 public:
  LogCapture() { Log::AddSink(this); }
  ~LogCapture() override { Log::RemoveSink(this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(std::string_view line) override { lines_.emplace_back(line); }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  // Number of lines that begin with the prefix.
  int CountPrefix(std::string_view prefix) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// The log file. Lines are kept in a buffer and written at Flush(): at the end of each
// frame, after a failure line, when the sink goes and when the process dies of a crash
// signal, so that a frame costs one write and a crash loses nothing. The file is made
// owner-only (it holds the device id); at kRotateBytes it becomes "<file>.1", replacing
// the one before, and a new file begins, so the log never takes more than twice that.
class FileLogSink final : public LogSink {
 public:
  static constexpr std::size_t kRotateBytes = std::size_t{4} << 20;

  explicit FileLogSink(std::string path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why the file could not be opened, when it could not.
  const std::string& OpenError() const { return open_error_; }
  void Write(std::string_view line) override;
  void WriteJoined(std::string_view head, std::string_view text) override;
  void Flush() override;
  // Writes out the buffer and nothing else: safe inside a signal handler.
  void FlushAfterCrash();

 private:
  void Open();
  void Rotate();

  std::string path_;
  std::string open_error_;
  int fd_ = -1;
  std::size_t file_bytes_ = 0;  // the size of the file with what has been flushed
  std::size_t buffered_ = 0;
  std::array<char, std::size_t{64} << 10> buffer_;
};

// Standard error, for --verbose: every line, with the details.
class StderrLogSink final : public LogSink {
 public:
  void Write(std::string_view line) override;
  void WriteJoined(std::string_view head, std::string_view text) override;
  bool TakesDetails() const override { return true; }
};

}  // namespace sky
