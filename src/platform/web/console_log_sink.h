#pragma once
// Log lines to the browser's console, as information: the game's diagnostics are not errors
// of the page. The sink receives the log while it lives.

#include <string_view>

#include "platform/log.h"

namespace sky {

class ConsoleLogSink final : public LogSink {
 public:
  ConsoleLogSink() { Log::AddSink(this); }
  ~ConsoleLogSink() override { Log::RemoveSink(this); }
  ConsoleLogSink(const ConsoleLogSink&) = delete;
  ConsoleLogSink& operator=(const ConsoleLogSink&) = delete;
  void Write(std::string_view line) override;
};

}  // namespace sky
