/*
 * Defines the desktop window's command-line options and parses the size among them.
 * AddWindowOptions registers each option with CLI11, which fills the WindowOptions while it
 * parses. ParseWindowSize serves both the check of --size and its conversion, so the two cannot
 * disagree.
 */
#include "app/window_options.h"

#include <CLI/CLI.hpp>
#include <charconv>

namespace sky {
namespace {

constexpr int kLargestSide = 16384;

std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text is an error and leftover characters are refused, so "720x" and "720x1280x2" both
  // fail on their height.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kLargestSide) return std::nullopt;
  return value;
}

}  // namespace

std::optional<glm::ivec2> ParseWindowSize(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = Side(text.substr(0, x));
  const std::optional<int> height = Side(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return glm::ivec2(*width, *height);
}

void AddWindowOptions(CLI::App& app, WindowOptions& options) {
  // CLI11 takes an empty string from a validator as success and any other text as the error
  // message.
  const CLI::Validator size(
      [](std::string& text) -> std::string {
        return ParseWindowSize(text) ? std::string()
                                     : "'" + text + "' is not a size WxH such as 720x1280";
      },
      "WxH");
  // The callbacks and bindings keep references to options, so it must outlive the parsing of app.
  app.add_option_function<std::string>(
         "--size",
         [&options](const std::string& text) {
           // The check runs before this callback, so the text is known to parse and the optional
           // holds a value.
           const glm::ivec2 parsed = *ParseWindowSize(text);
           options.width = parsed.x;
           options.height = parsed.y;
           options.size_given = true;
         },
         "Window size in the desktop's units (default: the last window's, or 720x1280)")
      ->check(size);
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (F11 switches)");
  app.add_flag("--mute", options.mute, "Start without sound");
  app.add_option("--max-fps", options.max_fps,
                 "At most N frames a second, where vsync does not pace the window")
      ->check(CLI::Range(1, 1000));
  app.add_option("--screenshot", options.screenshot,
                 "Write the last frame as a PNG file and exit (with --frames N: after N frames)");
}

}  // namespace sky
