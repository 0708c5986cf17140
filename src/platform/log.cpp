#include "platform/log.h"

#include <algorithm>

namespace sky {
namespace {
std::vector<LogSink*>& Sinks() {
  static std::vector<LogSink*> sinks;
  return sinks;
}
}  // namespace

void Log::Write(std::string_view line) {
  for (LogSink* sink : Sinks()) sink->Write(line);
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

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::Write(std::string_view line) {
  if (!file_) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void StderrLogSink::Write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace sky
