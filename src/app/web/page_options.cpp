/*
 * Turns the page's query string into PageOptions. ParsePageOptions cuts it at each '&' and splits
 * a part at its first '='; Apply then sets the matching option or logs the part. Parts apply from
 * left to right, so a repeated name keeps its last valid value.
 */
#include "app/web/page_options.h"

#include <charconv>

#include "platform/log.h"

namespace sky {
namespace {

template <class T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12a" stops before the end and is refused, as is a value
  // too large for T.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void Apply(PageOptions& options, std::string_view name, std::string_view value) {
  if (name == "test") {
    options.test = true;
  } else if (name == "autoplay") {
    options.autoplay = true;
  } else if (name == "debug") {
    options.debug_controls = true;
  } else if (name == "ads" && (value == "on" || value == "off")) {
    options.ads = value == "on";
  } else if (name == "seed" && Number<uint64_t>(value)) {
    // An empty optional compares less than 0, so text that is no number fails this test just as
    // "frames=0" does, and both end in the log line.
    options.seed = Number<uint64_t>(value);
  } else if (name == "frames" && Number<int64_t>(value) > 0) {
    options.frames = Number<int64_t>(value);
  } else {
    Log::Write("page: the address part '" + std::string(name) + "=" + std::string(value) +
               "' is not understood; it is ignored");
  }
}

}  // namespace

PageOptions ParsePageOptions(std::string_view query) {
  PageOptions options;
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    const size_t end = query.find('&');
    const std::string_view part = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    // Without '=' the count is npos and the name is the whole part, so "test" and "test=1" act
    // alike.
    Apply(options, part.substr(0, equals),
          equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1));
  }
  return options;
}

}  // namespace sky
