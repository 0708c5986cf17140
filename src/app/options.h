#pragma once
// The command line of the skylanes executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/window_options.h"

namespace sky {

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;  // run this many frames, then exit
  double dt = 1.0 / 60.0;         // the fixed step of headless runs
  bool realtime = false;          // headless frames keep the wall clock's pace
  uint64_t seed = 0;
  bool seed_given = false;
  std::string data_dir;  // empty: the per-user data folder
  std::string log_file;  // empty: skylanes.log in the data folder
  bool verbose = false;
  std::string state_file;       // empty: no state written at exit
  std::string input_file;       // empty: no input script
  bool autoplay = false;        // headless: the built-in player plays
  std::optional<int64_t> runs;  // with autoplay: stop after this many runs, with a summary
  bool ads = true;              // the house ad network serves ads
  bool debug_controls = false;
  std::string record_server;  // the record server's base URL, ending in "/"; empty: none
  std::string ca_file;        // an extra CA the record server's certificate may chain to
  std::string record_file;    // write this session's replay here; empty: none
  std::string replay_file;    // play this replay back instead of a session; empty: none
  int64_t keep_replays = 0;   // keep the last N sessions' replays in the data folder; 0: none
  WindowOptions window;
};

// What parsing decided: run with the options, or exit at once with this code (0 after
// --help, 2 after a bad option, with the message already printed).
struct ParseResult {
  Options options;
  std::optional<int> exit_code;
};

ParseResult ParseOptions(int argc, char** argv);

}  // namespace sky
