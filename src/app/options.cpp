/*
 * Declares the command line options with CLI11, ties them to the fields of one Options object and
 * parses argv into it. The validators above the parser refuse bad text with messages of their own,
 * and two of them also rewrite the text before CLI11 converts it. Options here that need or
 * exclude others are declared after those others. A request for help or a parse error becomes an
 * exit code in the result, and the caller has to look at that before it uses the options.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/curl/record_server_url.h"

namespace sky {
namespace {

// Validators whose messages say what is wanted, not the whole range of a double.

// The whole text as a decimal number of `least` or more that fits T, or nothing: digits
// only, so that "010" is ten, and "0x8", "-1" or "+1" no number at all.
template <class T>
std::optional<T> Decimal(std::string_view text, T least) {
  // The digits are checked first because from_chars alone would accept "-1" for a signed T. An
  // empty text needs its own test, since all_of is true of an empty range.
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  T value{};
  if (!digits) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for T comes back as an error, not as a wrapped value: "9223372036854775808"
  // is refused for int64_t and accepted for uint64_t.
  if (error != std::errc() || end != text.data() + text.size() || value < least) {
    return std::nullopt;
  }
  return value;
}

// A whole number of `least` or more, up to T's largest. The text is handed on without
// leading zeros, which CLI11 would read as an octal number.
template <class T>
CLI::Validator WholeNumber(T least) {
  const std::string range =
      std::to_string(least) + " to " + std::to_string(std::numeric_limits<T>::max());
  // The lambda copies `least` and `range` because it runs during parsing, after this function has
  // returned. It edits the text, so an option has to attach it with transform(); check() would
  // leave "010" as typed.
  return CLI::Validator(
      [least, range](std::string& text) -> std::string {
        const std::optional<T> value = Decimal(text, least);
        if (!value) return "'" + text + "' is not a whole number from " + range;
        text = std::to_string(*value);
        return std::string();
      },
      "N>=" + std::to_string(least));
}

// A positive decimal number: no hexadecimal, no infinity.
CLI::Validator PositiveSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars also reads "inf" and "nan", so isfinite has to turn them down. The comparison
        // with the end refuses leftovers, such as the "x10" of "0x10", while "1e-3" passes.
        const bool ok = error == std::errc() && end == text.data() + text.size() &&
                        std::isfinite(value) && value > 0;
        return ok ? std::string() : "'" + text + "' is not a positive number of seconds";
      },
      "SECONDS>0");
}

// A folder that may not exist yet, which is then made; never a file.
CLI::Validator FolderPath() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::error_code error;
        // The overload with an error code reports failure without throwing. A missing path doesn't
        // count as existing, so it passes.
        const auto status = std::filesystem::status(text, error);
        const bool file = std::filesystem::exists(status) && !std::filesystem::is_directory(status);
        return file ? "'" + text + "' is a file, not a folder" : std::string();
      },
      "DIR");
}

// The record server: HTTPS anywhere, plain HTTP only on this machine.
CLI::Validator RecordServerUrl() {
  return CLI::Validator(
      [](std::string& url) -> std::string {
        if (std::string problem = RecordServerUrlProblem(url); !problem.empty()) return problem;
        if (!url.ends_with("/")) url += '/';  // request paths are appended directly
        return std::string();
      },
      "URL");
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  // The options write through this reference while parse() runs, so `result` has to stay in place
  // until then.
  Options& o = result.options;
  CLI::App app{"Sky Lanes: numbered signs descend three lanes; move your guns and break them."};
  app.add_flag("--headless", o.headless, "Run without a window or sound");
  app.add_option("--frames", o.frames, "Run this many frames, then exit")
      ->transform(WholeNumber<int64_t>(0));
  app.add_option("--dt", o.dt, "Fixed frame step of headless runs, in seconds (default 1/60)")
      ->check(PositiveSeconds());
  app.add_flag("--realtime", o.realtime,
               "Headless: keep the wall clock's pace also with --frames (network, watching logs)");
  app.add_option("--seed", o.seed, "Seed of the random numbers (default: from the clock)")
      ->transform(WholeNumber<uint64_t>(0));
  app.add_option("--data-dir", o.data_dir,
                 "Folder for saved progress and the log (default: the per-user data folder)")
      ->check(FolderPath());
  app.add_option("--log", o.log_file,
                 "File for the raw log lines (default: DATA_DIR/skylanes.log)");
  app.add_flag("--verbose", o.verbose, "Also write the log to standard error");
  app.add_option("--state", o.state_file, "Write the game's state at exit to FILE, as JSON");
  CLI::Option* input =
      app.add_option("--input", o.input_file, "Play the pointer script in FILE (headless)")
          ->check(CLI::ExistingFile);
  // CLI11 looks "--headless" up by name at this point, so that flag must already have been added.
  CLI::Option* autoplay =
      app.add_flag("--autoplay", o.autoplay, "Headless: the built-in player plays")
          ->needs("--headless")
          ->excludes(input);
  app.add_option("--runs", o.runs, "With --autoplay: play N runs, print a summary and exit")
      ->transform(WholeNumber<int64_t>(1))
      ->needs(autoplay);
  // IsMember lets just the two words through, so whatever isn't "on" here is "off".
  app.add_option_function<std::string>(
         "--ads", [&o](const std::string& value) { o.ads = value == "on"; },
         "Serve the house ads: on (default) or off")
      ->check(CLI::IsMember({"on", "off"}));
  app.add_flag("--debug-controls", o.debug_controls, "Show the tuning controls of the debug panel");
  app.add_option("--record-server", o.record_server,
                 "Base URL of the record server, e.g. https://127.0.0.1:8443/ (default: none)")
      ->transform(RecordServerUrl());
  app.add_option("--ca-file", o.ca_file, "Also trust this CA for the record server (PEM)")
      ->check(CLI::ExistingFile);
  CLI::Option* record =
      app.add_option("--record", o.record_file, "Write this session's replay to FILE");
  CLI::Option* keep =
      app.add_option(
             "--keep-replays", o.keep_replays,
             "Keep the replays of the last N sessions in DATA_DIR/replays (default 0: none)")
          ->transform(WholeNumber<int64_t>(0));
  // Excluding goes by whether an option was given, not by its value, so --replay together with
  // --keep-replays 0 is refused as well.
  app.add_option("--replay", o.replay_file, "Play the replay in FILE back (headless: at once)")
      ->check(CLI::ExistingFile)
      ->excludes(record)
      ->excludes(keep)
      ->excludes(input)
      ->excludes(autoplay);
  AddWindowOptions(app, o.window);
  // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help would
  // be reported as a mistake and end with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    result.exit_code = 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "skylanes: " << e.what() << "\n"
              << "Run 'skylanes --help' for the options.\n";
    result.exit_code = 2;
  }
  // The seed is 0 both by default and after "--seed 0"; the count tells the two apart.
  o.seed_given = app.count("--seed") > 0;
  return result;
}

}  // namespace sky
