/*
 * Turns the text of an input script into a list of steps. ParseInputScript cuts the text into
 * lines, drops comments and splits the rest into words; a LineReader made for each line that has
 * words then takes them one by one. The words are views into the caller's text, but button names
 * are copied into the steps, so the result can outlive the text. A failure throws, so no partial
 * script is returned.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "playfield/board_layout.h"

namespace sky {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  // The carriage return counts as a blank, so a file with Windows line endings gives the same
  // words.
  constexpr std::string_view kBlanks = " \t\r\v\f";
  std::vector<std::string_view> words;
  size_t at = line.find_first_not_of(kBlanks);
  while (at != std::string_view::npos) {
    // The last word has no blank after it, so the search gives npos and min cuts that to the
    // line's end. In "5 tap" the words are 0 to 1 and 2 to 5, and the next search from 5 ends the
    // loop.
    const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

// A word of the script as an error quotes it: a line can be as long as a file, and an
// error message is read on a terminal.
std::string Quoted(std::string_view word) {
  constexpr size_t kQuotedChars = 60;
  if (word.size() <= kQuotedChars) return "'" + std::string(word) + "'";
  return "'" + std::string(word.substr(0, kQuotedChars)) + "...'";
}

// The whole word as a number, or nothing.
template <class T>
std::optional<T> Number(std::string_view word) {
  T value{};
  // from_chars stops at the first character it cannot use: "12x" gives 12 with `end` at the x,
  // which the next check turns into nothing. A leading plus sign is refused too.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Reads one line's words in order; every failure names the line.
class LineReader {
 public:
  LineReader(int line, std::vector<std::string_view> words,
             std::span<const std::string_view> buttons)
      : line_(line), words_(std::move(words)), buttons_(buttons) {}

  ScriptStep Read() {
    ScriptStep step;
    step.line = line_;
    // The three calls share next_, so their order is the order of words in a line. For "on menu
    // tap lane 2", When takes two words, Action one and Target two.
    step.when = When();
    step.action = Action();
    step.target = Target();
    if (next_ < words_.size()) Fail("unexpected " + Quoted(words_[next_]) + " after the target");
    return step;
  }

 private:
  // Since this does not return, Event and Action can end in a call to it without a value.
  [[noreturn]] void Fail(const std::string& what) const { throw InputScriptError(line_, what); }

  std::string_view Take(const char* what) {
    if (next_ >= words_.size()) Fail(std::string("missing ") + what);
    return words_[next_++];
  }

  std::variant<int64_t, ScriptEvent> When() {
    const std::string_view word = Take("frame number or 'on EVENT'");
    if (word == "on") return Event();
    const std::optional<int64_t> frame = Number<int64_t>(word);
    if (!frame || *frame < 0) {
      Fail(Quoted(word) + " is neither a frame number (0 or more) nor 'on EVENT'");
    }
    return *frame;
  }

  ScriptEvent Event() {
    const std::string_view word = Take("event after 'on'");
    if (word == "menu") return ScriptEvent::kMenu;
    if (word == "levelup") return ScriptEvent::kLevelUp;
    if (word == "tutorial") return ScriptEvent::kTutorial;
    if (word == "gameover") return ScriptEvent::kGameOver;
    if (word == "ad") return ScriptEvent::kAd;
    Fail("unknown event " + Quoted(word) + " (menu, levelup, tutorial, gameover or ad)");
  }

  ScriptAction Action() {
    const std::string_view word = Take("action (press, release or tap)");
    if (word == "press") return ScriptAction::kPress;
    if (word == "release") return ScriptAction::kRelease;
    if (word == "tap") return ScriptAction::kTap;
    Fail("unknown action " + Quoted(word) + " (press, release or tap)");
  }

  ScriptTarget Target() {
    const std::string_view word = Take("target");
    ScriptTarget target;
    if (word == "lane") {
      target.kind = ScriptTargetKind::kLane;
      target.lane = Lane();
    } else if (word == "bomb") {
      target.kind = ScriptTargetKind::kBomb;
    } else if (word == "wormhole") {
      target.kind = ScriptTargetKind::kWormhole;
    } else if (word == "button") {
      target.kind = ScriptTargetKind::kButton;
      target.button = Button();
    } else if (word == "point") {
      target.kind = ScriptTargetKind::kPoint;
      // Read in its own statement because each call takes the next word, and x comes before y.
      const float x = Coordinate("x");
      target.point = {x, Coordinate("y")};
    } else {
      Fail("unknown target " + Quoted(word) +
           " (lane N, bomb, wormhole, button NAME or point X Y)");
    }
    return target;
  }

  int Lane() {
    const std::string_view word = Take("lane number");
    const std::optional<int> lane = Number<int>(word);
    if (!lane || *lane < 1 || *lane > kLaneCount) Fail("no lane " + Quoted(word) + " (1 to 3)");
    return *lane;
  }

  std::string Button() {
    const std::string_view word = Take("button name");
    const bool known = word == kCloseAdButton ||
                       std::find(buttons_.begin(), buttons_.end(), word) != buttons_.end();
    if (!known) Fail("unknown button " + Quoted(word));
    return std::string(word);
  }

  float Coordinate(const char* axis) {
    const std::string_view word = Take(axis);
    const std::optional<float> value = Number<float>(word);
    // from_chars accepts "inf" and "nan" as floats, so a successful parse alone is not enough.
    if (!value || !std::isfinite(*value)) {
      Fail(Quoted(word) + " is not a screen " + axis + " in pixels");
    }
    return *value;
  }

  int line_;
  std::vector<std::string_view> words_;
  std::span<const std::string_view> buttons_;
  size_t next_ = 0;
};

}  // namespace

InputScript ParseInputScript(std::string_view text, std::span<const std::string_view> buttons) {
  InputScript script;
  // Blank and comment lines are counted too, so the number in an error matches the file.
  for (int line = 1;; ++line) {
    const size_t end = text.find('\n');
    const std::string_view content = text.substr(0, end);
    // With no '#' the search gives npos and substr keeps the whole line.
    std::vector<std::string_view> words = Words(content.substr(0, content.find('#')));
    if (!words.empty()) script.steps.push_back(LineReader(line, std::move(words), buttons).Read());
    // Checked after the line is read, so a last line without a newline still counts. A final
    // newline leaves one empty line, which adds no step.
    if (end == std::string_view::npos) return script;
    text.remove_prefix(end + 1);
  }
}

}  // namespace sky
