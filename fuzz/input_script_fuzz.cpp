// Any text as an input script: a script or an InputScriptError naming a line of the text.
// A script that was read holds only valid steps on lines in increasing order, and the steps
// written out again read back the same.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/input_script.h"
#include "scene/button_operations.h"

namespace {

// Line() indexes this by the numeric value of sky::ScriptEvent, and kActions by that of the step's
// action, so the words must stand in the order of the enumerators.
constexpr const char* kEvents[] = {"menu", "levelup", "tutorial", "gameover", "ad"};
constexpr const char* kActions[] = {"press", "release", "tap"};

void Check(bool holds) {
  if (!holds) std::abort();
}

// Without a precision, to_chars gives the shortest text that reads back as exactly the same float
// (0.1f gives 0.1), so Same() may compare points with ==. It writes no terminator; the length
// comes from written.ptr.
std::string Coordinate(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Frame 120, a tap and lane 2 become "120 tap lane 2"; a step that waits for an event starts with
// "on" and the event's word instead.
std::string Line(const sky::ScriptStep& step) {
  std::string line;
  if (const auto* frame = std::get_if<int64_t>(&step.when)) {
    line = std::to_string(*frame);
  } else {
    line = std::string("on ") + kEvents[static_cast<size_t>(std::get<sky::ScriptEvent>(step.when))];
  }
  line += std::string(" ") + kActions[static_cast<size_t>(step.action)] + " ";
  const sky::ScriptTarget& target = step.target;
  switch (target.kind) {
    case sky::ScriptTargetKind::kLane:
      return line + "lane " + std::to_string(target.lane);
    case sky::ScriptTargetKind::kBomb:
      return line + "bomb";
    case sky::ScriptTargetKind::kWormhole:
      return line + "wormhole";
    case sky::ScriptTargetKind::kButton:
      return line + "button " + target.button;
    case sky::ScriptTargetKind::kPoint:
      return line + "point " + Coordinate(target.point.x) + " " + Coordinate(target.point.y);
  }
  std::abort();
}

// Bomb and wormhole targets carry no argument, so the default case accepts them.
bool Valid(const sky::ScriptStep& step) {
  const auto* frame = std::get_if<int64_t>(&step.when);
  if (frame && *frame < 0) return false;
  const sky::ScriptTarget& target = step.target;
  switch (target.kind) {
    case sky::ScriptTargetKind::kLane:
      return target.lane >= 1 && target.lane <= 3;
    case sky::ScriptTargetKind::kButton:
      return target.button == sky::kCloseAdButton ||
             std::find(sky::scene::kButtonOperations.begin(), sky::scene::kButtonOperations.end(),
                       target.button) != sky::scene::kButtonOperations.end();
    case sky::ScriptTargetKind::kPoint:
      // A NaN would also fail the round trip, since it never equals itself in Same().
      return std::isfinite(target.point.x) && std::isfinite(target.point.y);
    default:
      return true;
  }
}

bool Same(const sky::ScriptStep& a, const sky::ScriptStep& b) {
  return a.when == b.when && a.action == b.action && a.target.kind == b.target.kind &&
         a.target.lane == b.target.lane && a.target.button == b.target.button &&
         a.target.point == b.target.point;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  sky::InputScript script;
  try {
    script = sky::ParseInputScript(text, sky::scene::kButtonOperations);
  } catch (const sky::InputScriptError& e) {
    Check(e.Line() >= 1 && e.Line() <= lines);
    return 0;
  }
  std::string written;
  int previous = 0;
  for (const sky::ScriptStep& step : script.steps) {
    Check(step.line > previous && step.line <= lines && Valid(step));
    previous = step.line;
    written += Line(step) + "\n";
  }
  // Outside the try on purpose: an error in text written from accepted steps must end the run as a
  // failure.
  const sky::InputScript again = sky::ParseInputScript(written, sky::scene::kButtonOperations);
  Check(again.steps.size() == script.steps.size());
  for (size_t i = 0; i < script.steps.size(); ++i) {
    Check(again.steps[i].line == static_cast<int>(i) + 1 && Same(again.steps[i], script.steps[i]));
  }
  return 0;
}
