#pragma once
// The replay file: what entered the World at each frame of a session, enough to play the
// session again exactly, and nothing the game derives from it. README.md ("Replays")
// describes the layout byte by byte; in short: a header (magic, format version, game
// version, the options that shape play, the stored progress), a prelude of the log lines
// written before the first scene, then one record per frame that costs one byte when the
// frame's delta moved by at most 1.5 ms and nothing else happened, two when it moved by up
// to 31 ms, and a run of up to 128 empty frames costs one byte in all.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/http_client.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace sky {

inline constexpr std::string_view kReplayMagic = "SKYLANES-REPLAY\n";
inline constexpr uint64_t kReplayFormatVersion = 1;

// A damaged or foreign file, or frames the game disagrees with; the message names where.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplayHeader {
  std::string game_version;
  std::string file_name;  // as the recording session named it, for the log's first line
  uint64_t seed = 0;
  bool ads = true;
  bool debug_controls = false;
  std::optional<double> ad_auto_close;  // headless runs close ads by themselves
  std::string device_id;
  std::string record_server_url;
  std::map<std::string, int32_t> prefs;  // the progress the session started from

  friend bool operator==(const ReplayHeader&, const ReplayHeader&) = default;
};

// What acts on the game between frames other than through the pointer (keys enter as
// the pointer's gestures, key_controls.h): the window losing focus, a script closing an ad,
// F11, and the editing keys of the focused input field.
enum class ReplayAct : uint8_t {
  kFocusLost = 1,
  kCloseAd,
  kToggleFullScreen,
  kFieldBackspace,
  kFieldSubmit,
  kFieldBlur
};
inline constexpr uint8_t kLastReplayAct = static_cast<uint8_t>(ReplayAct::kFieldBlur);

// How the request the game made as its `request`-th (from 0) ended.
struct HttpAnswer {
  uint64_t request = 0;
  HttpOutcome outcome;
};
// A log line the game's own code did not write (the runner's, the script player's).
struct LogNote {
  std::string line;
};
// A fingerprint of the game's state after the frame, so that a replay on a build that
// plays differently stops where it parts.
struct StateCheck {
  uint32_t value = 0;
};
// Text typed into the focused input field.
struct TypedText {
  std::string text;
};
// Where the window was moved or resized to, which the game stores for the next launch.
struct WindowMoved {
  int x = 0, y = 0, width = 0, height = 0;
};
using ReplayEvent =
    std::variant<ReplayAct, HttpAnswer, LogNote, StateCheck, TypedText, WindowMoved>;

struct ReplayFrame {
  double real_dt = 0;
  PointerState pointer;
  Screen screen;
  std::vector<ReplayEvent> events;  // in the order they happened
};

// The window's real deltas are kept in steps of 0.5 ms, the pointer in 1/16 pixel: values
// on these grids take a byte or two; others are stored whole.
inline constexpr double kDeltaSteps = 2000.0;
inline constexpr float kPointerSteps = 16.0f;

class ReplayEncoder {
 public:
  static std::string Header(const ReplayHeader& header);
  // The log lines before the first scene, and whether the game started in full screen.
  static std::string Prelude(const std::vector<std::string>& notes, bool full_screen);
  // Appends the frame; an empty one (same delta, nothing else) waits to join a run.
  void Frame(const ReplayFrame& frame, std::string& out);
  // Appends the run of empty frames waiting, so that `out` holds every frame so far.
  void EndRun(std::string& out);
  // The record of the run waiting, without ending it (for a crash); false when none waits.
  bool WaitingRun(char& record) const;

 private:
  ReplayFrame previous_;
  int empty_run_ = 0;
};

class ReplayReader {
 public:
  // Reads the header and prelude; throws ReplayError for another format or a damaged file.
  explicit ReplayReader(std::string bytes);

  const ReplayHeader& Header() const { return header_; }
  const std::vector<std::string>& Prelude() const { return prelude_; }
  bool StartsFullScreen() const { return full_screen_; }
  // The next frame into `frame`; false at the end. Throws ReplayError naming the frame.
  bool Next(ReplayFrame& frame);
  // The number (from 0) of the frame Next() returned last.
  int64_t FrameNumber() const { return frame_ - 1; }

 private:
  void ReadHeader();
  void ReadRecord();
  [[noreturn]] void Fail(std::string_view what) const;

  std::string bytes_;
  size_t at_ = 0;
  ReplayHeader header_;
  std::vector<std::string> prelude_;
  ReplayFrame current_;
  int empty_run_ = 0;
  int64_t frame_ = 0;
  bool in_header_ = true;
  bool full_screen_ = false;
};

}  // namespace sky
