#pragma once
// What the page's address asks of the game: "?test" exposes the state to the page's tests,
// "?autoplay" lets the built-in player play at a fixed step of 1/60 s a frame, "seed=N" fixes
// the random numbers, "frames=M" stops after M frames (and leaves the state for the page),
// "ads=off" serves no ads and "debug" shows the debug controls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

struct PageOptions {
  bool test = false;
  bool autoplay = false;
  std::optional<uint64_t> seed;
  std::optional<int64_t> frames;
  bool ads = true;
  bool debug_controls = false;
};

// From a query string with or without its '?'; unknown or malformed parts are ignored with a
// log line, as a web page takes a bad address.
PageOptions ParsePageOptions(std::string_view query);

}  // namespace sky
