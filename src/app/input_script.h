#pragma once
// The input scripts of headless runs: one pointer action a line,
//
//   WHEN ACTION TARGET        # a comment runs to the end of the line
//
// WHEN is a frame number (the action is latched in that frame, the first frame being 0) or
// "on EVENT" (each time EVENT happens; the action runs on the next frame), EVENT one of
// menu, levelup, tutorial, gameover, ad. ACTION is press, release or tap (a press, and the
// release on the next frame). TARGET is "lane N" (N 1 to 3), "bomb", "wormhole", "button
// NAME" (the on-screen control that calls operation NAME; "CloseAd" closes the ad on
// screen) or "point X Y" (screen pixels, origin bottom left). Blank lines are skipped.

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

enum class ScriptEvent { kMenu, kLevelUp, kTutorial, kGameOver, kAd };
enum class ScriptAction { kPress, kRelease, kTap };
enum class ScriptTargetKind { kLane, kBomb, kWormhole, kButton, kPoint };

// The button target that closes the ad on screen instead of pressing a control.
inline constexpr std::string_view kCloseAdButton = "CloseAd";

struct ScriptTarget {
  ScriptTargetKind kind = ScriptTargetKind::kPoint;
  int lane = 0;           // kLane: 1 to 3
  std::string button;     // kButton: the operation the control calls
  glm::vec2 point{0.0f};  // kPoint
};

struct ScriptStep {
  int line = 0;                                // in the file, from 1
  std::variant<int64_t, ScriptEvent> when{0};  // a frame number or an event
  ScriptAction action = ScriptAction::kTap;
  ScriptTarget target;
};

struct InputScript {
  std::vector<ScriptStep> steps;  // in file order
};

class InputScriptError : public std::runtime_error {
 public:
  InputScriptError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// Reads a whole script; `buttons` are the operation names a "button" target may use
// (CloseAd is always allowed). The first malformed line or unknown target throws.
InputScript ParseInputScript(std::string_view text, std::span<const std::string_view> buttons);

}  // namespace sky
