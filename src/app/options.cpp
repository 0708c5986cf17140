#include "app/options.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace sky {
namespace {

// Validators whose messages say what is wanted, not the whole range of a double.

// A whole number of `least` or more.
CLI::Validator WholeNumber(int64_t least) {
  const std::string wanted = "N>=" + std::to_string(least);
  return CLI::Validator(
      [least](std::string& text) -> std::string {
        int64_t value = 0;
        const bool ok = CLI::detail::lexical_cast(text, value) && value >= least;
        return ok ? std::string()
                  : "'" + text + "' is not a whole number of " + std::to_string(least) + " or more";
      },
      wanted);
}

CLI::Validator PositiveSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double value = 0;
        const bool ok = CLI::detail::lexical_cast(text, value) && value > 0;
        return ok ? std::string() : "'" + text + "' is not a positive number of seconds";
      },
      "SECONDS>0");
}

// The record server: HTTPS anywhere, plain HTTP only on this machine, where no one can
// read the device's identifier on the way.
CLI::Validator RecordServerUrl() {
  return CLI::Validator(
      [](std::string& url) -> std::string {
        const bool secure = url.starts_with("https://");
        const bool loopback = url.starts_with("http://127.0.0.1") ||
                              url.starts_with("http://localhost") || url.starts_with("http://[::1]");
        if (!secure && !loopback) {
          return "'" + url + "' is not an https:// address (plain http is for 127.0.0.1 only)";
        }
        if (!url.ends_with("/")) url += '/';  // request paths are appended directly
        return std::string();
      },
      "URL");
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options& o = result.options;
  CLI::App app{"Sky Lanes: numbered signs descend three lanes; move your guns and break them."};
  app.add_flag("--headless", o.headless, "Run without a window or sound");
  app.add_option("--frames", o.frames, "Run this many frames, then exit")
      ->check(WholeNumber(0));
  app.add_option("--dt", o.dt, "Fixed frame step of headless runs, in seconds (default 1/60)")
      ->check(PositiveSeconds());
  app.add_flag("--realtime", o.realtime,
               "Headless: keep the wall clock's pace also with --frames (network, watching logs)");
  app.add_option("--seed", o.seed, "Seed of the random numbers (default: from the clock)");
  app.add_option("--data-dir", o.data_dir,
                 "Folder for saved progress and the log (default: the per-user data folder)");
  app.add_option("--log", o.log_file, "File for the raw log lines (default: DATA_DIR/skylanes.log)");
  app.add_flag("--verbose", o.verbose, "Also write the log to standard error");
  app.add_option("--state", o.state_file, "Write the game's state at exit to FILE, as JSON");
  CLI::Option* input = app.add_option("--input", o.input_file,
                                      "Play the pointer script in FILE (headless)")
                           ->check(CLI::ExistingFile);
  CLI::Option* autoplay =
      app.add_flag("--autoplay", o.autoplay, "Headless: the built-in player plays")
          ->needs("--headless")
          ->excludes(input);
  app.add_option("--runs", o.runs, "With --autoplay: play N runs, print a summary and exit")
      ->check(WholeNumber(1))
      ->needs(autoplay);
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
  AddWindowOptions(app, o.window);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    result.exit_code = 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "skylanes: " << e.what() << "\n" << "Run 'skylanes --help' for the options.\n";
    result.exit_code = 2;
  }
  o.seed_given = app.count("--seed") > 0;
  return result;
}

}  // namespace sky
