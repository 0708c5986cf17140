/*
 * Hands each log line to console.log together with its length, since a string_view need not end in
 * a NUL.
 */
#include "platform/web/console_log_sink.h"

#include <emscripten.h>

#include <string>

namespace sky {
namespace {

// clang-format off
EM_JS(void, js_console_log, (const char* line, int size), {
  console.log(UTF8ToString(line, size));
});
// clang-format on

}  // namespace

void ConsoleLogSink::Write(std::string_view line) {
  js_console_log(line.data(), static_cast<int>(line.size()));
}

}  // namespace sky
