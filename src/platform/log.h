#pragma once
// The platform log: the game writes whole lines exactly as it means them (some start
// with a tab); sinks decide where they go. One process-wide log, because the game's
// components write to it from everywhere and tests capture it as a whole.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(std::string_view line) = 0;
};

class Log {
 public:
  // Sends one line to every sink. The line carries no newline of its own.
  static void Write(std::string_view line);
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

// Raw lines, one per line of the file, flushed as they come so a crash keeps them.
class FileLogSink final : public LogSink {
 public:
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  void Write(std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
};

class StderrLogSink final : public LogSink {
 public:
  void Write(std::string_view line) override;
};

}  // namespace sky
