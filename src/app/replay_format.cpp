/*
 * Writes and reads the bytes of a replay file, storing each frame as its difference from the one
 * before. The encoder remembers the last frame it wrote and the reader the last one it read; both
 * start from a default ReplayFrame and have to move in step, or later differences are applied to
 * the wrong values. Numbers that the short grid form would not give back bit for bit are stored
 * whole. Writing and reading functions come in pairs whose field order must match. Damage found
 * while decoding is thrown as Damaged, which ReplayReader turns into a ReplayError that names the
 * place.
 */
#include "app/replay_format.h"

#include <bit>
#include <cmath>
#include <utility>

namespace sky {
namespace {

// Frame record head: the low bits say what follows, bits 4-6 how the delta moved.
constexpr uint8_t kPointerMoved = 0x01;
constexpr uint8_t kButtonsChanged = 0x02;
constexpr uint8_t kScreenChanged = 0x04;
constexpr uint8_t kHasEvents = 0x08;
constexpr int kDeltaShift = 4;
// Of the other codes, 0 is an unchanged delta, 1 to 3 are moves of -3 to -1 steps, and 4 to 6 are
// moves of 1 to 3 steps.
constexpr uint8_t kDeltaExplicit = 7;
// A head with the top bit set is a run of (low seven bits + 1) empty frames.
constexpr uint8_t kEmptyRun = 0x80;
// Seven bits hold 0 to 127, so a run of 128 is the byte 0xff. The head of a single frame is 0x7f
// at most, which keeps the two apart.
constexpr int kLongestRun = 128;

constexpr uint8_t kGridValue = 0;
constexpr uint8_t kWholeValue = 1;

constexpr uint8_t kPressed = 0x01;
constexpr uint8_t kReleased = 0x02;
constexpr uint8_t kHeld = 0x04;

constexpr uint8_t kHasAds = 0x01;
constexpr uint8_t kHasDebugControls = 0x02;
constexpr uint8_t kHasAdAutoClose = 0x04;

// These numbers are stored in the file, so a new kind belongs at the end; reordering would make
// existing replays read as other events.
enum class EventKind : uint8_t { kAct = 1, kHttpAnswer, kNote, kCheck, kTyped, kWindowMoved };

constexpr int kLargestScreen = 1 << 16;

// Seven bits go into each byte, lowest first, and the top bit says that more follow: 300 becomes
// 0xac 0x02, and 0 still takes one byte.
void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Moves the sign into the lowest bit, so that small moves in either direction make short varints:
// 0, -1, 1, -2 become 0, 1, 2, 3.
uint64_t ZigZag(int64_t value) {
  return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t UnZigZag(uint64_t value) {
  return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

// Shifting puts the lowest byte first whatever the byte order of the machine.
void PutFixed(std::string& out, uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xff);
}

void PutString(std::string& out, std::string_view text) {
  PutVarint(out, text.size());
  out += text;
}

constexpr int64_t kLargestDeltaStep = int64_t{1} << 40;

// The delta in steps of the grid, when it is exactly such a step.
std::optional<int64_t> DeltaStep(double dt) {
  // The condition is negated as a whole so that NaN fails it too. The upper bound keeps the
  // rounded step well inside int64_t.
  if (!(dt >= 0 && dt * kDeltaSteps < static_cast<double>(kLargestDeltaStep))) return std::nullopt;
  const auto step = static_cast<int64_t>(std::llround(dt * kDeltaSteps));
  const double back = static_cast<double>(step) / kDeltaSteps;
  // 0.0165 is step 33 and comes back exactly. 1/60 also rounds to step 33, but that gives 0.0165
  // back, so it is off the grid. Comparing bits turns -0.0 away as well, which would return as
  // 0.0.
  if (std::bit_cast<uint64_t>(back) != std::bit_cast<uint64_t>(dt)) return std::nullopt;
  return step;
}

std::optional<int32_t> PointerStep(float value) {
  // Below 1e6 a step is at most 16,000,000, which a float holds exactly. 10.25 is step 164; 10.1
  // rounds to step 162, which is 10.125, and so is off the grid.
  if (!(std::fabs(value) < 1e6f)) return std::nullopt;
  const auto step = static_cast<int32_t>(std::lround(value * kPointerSteps));
  const float back = static_cast<float>(step) / kPointerSteps;
  if (std::bit_cast<uint32_t>(back) != std::bit_cast<uint32_t>(value)) return std::nullopt;
  return step;
}

// Going from 0.016 to 0.0165 is step 32 to step 33, a move of 1 and so code 4. An unchanged delta
// is 0 even off the grid, so a steady 1/60 is written whole just once.
uint8_t DeltaCode(double previous, double dt) {
  if (std::bit_cast<uint64_t>(dt) == std::bit_cast<uint64_t>(previous)) return 0;
  const std::optional<int64_t> now = DeltaStep(dt);
  const std::optional<int64_t> before = DeltaStep(previous);
  if (!now || !before) return kDeltaExplicit;
  const int64_t moved = *now - *before;
  if (moved >= -3 && moved <= -1) return static_cast<uint8_t>(moved + 4);
  if (moved >= 1 && moved <= 3) return static_cast<uint8_t>(moved + 3);
  return kDeltaExplicit;
}

// By bits, so that -0 and 0 (and NaNs) are told apart and read back as they were.
bool SameBits(glm::vec2 a, glm::vec2 b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

// Undoes the mapping of DeltaCode: 1 gives -3, 3 gives -1, 4 gives 1 and 6 gives 3. Codes 0 and 7
// are no moves, so the caller has to sort them out first.
int64_t DeltaMove(uint8_t code) { return code <= 3 ? code - 4 : code - 3; }

uint8_t Buttons(const PointerState& p) {
  return static_cast<uint8_t>((p.pressed ? kPressed : 0) | (p.released ? kReleased : 0) |
                              (p.held ? kHeld : 0));
}

// A move of the delta on the grid, as zigzag + 1; 0 and the whole f64 for a delta off it.
void PutDelta(std::string& out, double previous, double dt) {
  const std::optional<int64_t> now = DeltaStep(dt);
  const std::optional<int64_t> before = DeltaStep(previous);
  if (now && before) {
    // Adding 1 leaves 0 free to mark a whole value. From step 33 to step 40 the move is 7, its
    // zigzag 14, and 15 is stored.
    PutVarint(out, ZigZag(*now - *before) + 1);
    return;
  }
  PutVarint(out, 0);
  PutFixed(out, std::bit_cast<uint64_t>(dt), 8);
}

void PutPosition(std::string& out, glm::vec2 previous, glm::vec2 now) {
  const std::optional<int32_t> x = PointerStep(now.x), y = PointerStep(now.y);
  const std::optional<int32_t> px = PointerStep(previous.x), py = PointerStep(previous.y);
  // The previous position has to be on the grid as well, because the reader adds the move to its
  // steps. Otherwise both coordinates are stored whole, even if one alone is off the grid.
  if (x && y && px && py) {
    out += static_cast<char>(kGridValue);
    PutVarint(out, ZigZag(int64_t{*x} - *px));
    PutVarint(out, ZigZag(int64_t{*y} - *py));
    return;
  }
  out += static_cast<char>(kWholeValue);
  PutFixed(out, std::bit_cast<uint32_t>(now.x), 4);
  PutFixed(out, std::bit_cast<uint32_t>(now.y), 4);
}

// Writes the kind and then the fields in the order in which ReadEvent takes them. std::visit needs
// an overload for each alternative of ReplayEvent, so a new event type won't compile until it has
// one here.
struct EventWriter {
  std::string& out;
  void operator()(ReplayAct act) const {
    out += static_cast<char>(EventKind::kAct);
    out += static_cast<char>(act);
  }
  void operator()(const HttpAnswer& answer) const {
    out += static_cast<char>(EventKind::kHttpAnswer);
    PutVarint(out, answer.request);
    out += static_cast<char>(answer.outcome.networkError ? 1 : 0);
    PutVarint(out, static_cast<uint64_t>(answer.outcome.status));
    PutString(out, answer.outcome.body);
    PutString(out, answer.outcome.error);
  }
  void operator()(const LogNote& note) const {
    out += static_cast<char>(EventKind::kNote);
    PutString(out, note.line);
  }
  void operator()(StateCheck check) const {
    out += static_cast<char>(EventKind::kCheck);
    PutVarint(out, check.value);
  }
  void operator()(const TypedText& typed) const {
    out += static_cast<char>(EventKind::kTyped);
    PutString(out, typed.text);
  }
  void operator()(const WindowMoved& moved) const {
    out += static_cast<char>(EventKind::kWindowMoved);
    // Zigzag, because a window can lie left of or above the origin: an x of -8 is stored as 15.
    for (const int value : {moved.x, moved.y, moved.width, moved.height})
      PutVarint(out, ZigZag(value));
  }
};

// What is wrong with the bytes; the reader adds where.
struct Damaged {
  std::string what;
};

// Works directly on the reader's position through a reference, so a new Cursor carries on where
// the last one stopped. Both the bytes and the position have to outlive it.
class Cursor {
 public:
  Cursor(const std::string& bytes, size_t& at) : bytes_(bytes), at_(at) {}

  bool AtEnd() const { return at_ == bytes_.size(); }
  uint8_t Byte() {
    if (AtEnd()) throw Damaged{"the record is cut short"};
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint64_t Varint() {
    uint64_t value = 0;
    // The shifts 0 to 63 allow ten bytes, enough for 64 bits. If the tenth still announces
    // another, the loop ends in the throw.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t byte = Byte();
      value |= uint64_t{byte & 0x7fu} << shift;
      if (!(byte & 0x80)) return value;
    }
    throw Damaged{"a number longer than 64 bits"};
  }
  uint64_t Varint(uint64_t largest, std::string_view what) {
    const uint64_t value = Varint();
    if (value > largest) throw Damaged{std::string(what) + " out of range"};
    return value;
  }
  uint64_t Fixed(int bytes) {
    uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i) bits |= uint64_t{Byte()} << (8 * i);
    return bits;
  }
  std::string String() {
    const uint64_t size = Varint();
    // Compares with the bytes left instead of adding the size to at_, since a damaged length could
    // make that sum wrap around.
    if (size > bytes_.size() - at_) throw Damaged{"the record is cut short"};
    std::string text = bytes_.substr(at_, static_cast<size_t>(size));
    at_ += static_cast<size_t>(size);
    return text;
  }

 private:
  const std::string& bytes_;
  size_t& at_;
};

double ReadDelta(Cursor& in, double previous) {
  const uint64_t form = in.Varint();
  if (form == 0) return std::bit_cast<double>(in.Fixed(8));
  const std::optional<int64_t> before = DeltaStep(previous);
  // A previous delta off the grid has no step to move from; the -1 sends that case into the throw
  // below.
  const int64_t step = before ? *before + UnZigZag(form - 1) : -1;
  if (step < 0 || step > kLargestDeltaStep) throw Damaged{"a delta move out of range"};
  return static_cast<double>(step) / kDeltaSteps;
}

glm::vec2 ReadPosition(Cursor& in, glm::vec2 previous) {
  const uint8_t form = in.Byte();
  if (form == kWholeValue) {
    const float x = std::bit_cast<float>(static_cast<uint32_t>(in.Fixed(4)));
    return {x, std::bit_cast<float>(static_cast<uint32_t>(in.Fixed(4)))};
  }
  if (form != kGridValue) throw Damaged{"unknown pointer form " + std::to_string(form)};
  const std::optional<int32_t> px = PointerStep(previous.x), py = PointerStep(previous.y);
  if (!px || !py) throw Damaged{"a pointer move from a position off the grid"};
  // Two steps within PointerStep's limit are at most 32,000,000 apart, so their zigzag is at most
  // 64,000,000, under the 2^26 allowed here.
  const int64_t x = *px + UnZigZag(in.Varint(1u << 26, "pointer move"));
  const int64_t y = *py + UnZigZag(in.Varint(1u << 26, "pointer move"));
  return {static_cast<float>(x) / kPointerSteps, static_cast<float>(y) / kPointerSteps};
}

// The byte holds the state of all three flags, not just the changed ones, so the pointer is
// rebuilt from it and the position is handed in.
PointerState ReadButtons(Cursor& in, glm::vec2 position) {
  const uint8_t bits = in.Byte();
  if (bits & ~(kPressed | kReleased | kHeld)) throw Damaged{"unknown pointer buttons"};
  return {.pressed = (bits & kPressed) != 0,
          .released = (bits & kReleased) != 0,
          .held = (bits & kHeld) != 0,
          .position = position};
}

ReplayEvent ReadEvent(Cursor& in) {
  const uint8_t kind = in.Byte();
  // A byte that matches no case leaves the switch and reaches the throw at the end.
  switch (static_cast<EventKind>(kind)) {
    case EventKind::kAct: {
      const uint8_t act = in.Byte();
      if (act < 1 || act > kLastReplayAct) throw Damaged{"unknown act " + std::to_string(act)};
      return static_cast<ReplayAct>(act);
    }
    case EventKind::kHttpAnswer: {
      HttpAnswer answer;
      answer.request = in.Varint();
      answer.outcome.networkError = in.Varint(1, "network error flag") == 1;
      answer.outcome.status = static_cast<long>(in.Varint(999, "HTTP status"));
      answer.outcome.body = in.String();
      answer.outcome.error = in.String();
      return answer;
    }
    case EventKind::kNote:
      return LogNote{in.String()};
    case EventKind::kCheck:
      return StateCheck{static_cast<uint32_t>(in.Varint(UINT32_MAX, "check"))};
    case EventKind::kTyped:
      return TypedText{in.String()};
    case EventKind::kWindowMoved: {
      WindowMoved moved;
      // UINT32_MAX is the zigzag of the lowest 32-bit number, so the limit lets each 32-bit value
      // through.
      for (int* value : {&moved.x, &moved.y, &moved.width, &moved.height}) {
        *value = static_cast<int>(UnZigZag(in.Varint(UINT32_MAX, "window place")));
      }
      return moved;
    }
  }
  throw Damaged{"unknown event kind " + std::to_string(kind)};
}

}  // namespace

std::string ReplayEncoder::Header(const ReplayHeader& header) {
  std::string out(kReplayMagic);
  PutVarint(out, kReplayFormatVersion);
  PutString(out, header.game_version);
  PutString(out, header.file_name);
  PutVarint(out, header.seed);
  out += static_cast<char>((header.ads ? kHasAds : 0) |
                           (header.debug_controls ? kHasDebugControls : 0) |
                           (header.ad_auto_close ? kHasAdAutoClose : 0));
  // Present only when its flag is set; the reader decides by the flag whether to take these eight
  // bytes.
  if (header.ad_auto_close) PutFixed(out, std::bit_cast<uint64_t>(*header.ad_auto_close), 8);
  PutString(out, header.device_id);
  PutString(out, header.record_server_url);
  PutVarint(out, header.prefs.size());
  for (const auto& [key, value] : header.prefs) {
    PutString(out, key);
    PutVarint(out, ZigZag(value));
  }
  return out;
}

std::string ReplayEncoder::Prelude(const std::vector<std::string>& notes, bool full_screen) {
  std::string out;
  PutVarint(out, notes.size());
  for (const std::string& note : notes) PutString(out, note);
  out += static_cast<char>(full_screen ? 1 : 0);
  return out;
}

// Sets a head bit for each part that differs from the last frame written, then writes just those
// parts: delta, position, buttons, screen, events.
void ReplayEncoder::Frame(const ReplayFrame& frame, std::string& out) {
  const uint8_t delta = DeltaCode(previous_.real_dt, frame.real_dt);
  const PointerState& was = previous_.pointer;
  const bool moved = !SameBits(frame.pointer.position, was.position);
  const bool buttons = Buttons(frame.pointer) != Buttons(was);
  const bool screen = frame.screen.width != previous_.screen.width ||
                      frame.screen.height != previous_.screen.height;
  const uint8_t head =
      static_cast<uint8_t>((moved ? kPointerMoved : 0) | (buttons ? kButtonsChanged : 0) |
                           (screen ? kScreenChanged : 0) | (frame.events.empty() ? 0 : kHasEvents) |
                           (delta << kDeltaShift));
  // Nothing differs from previous_, so it needs no update. A full run is written at once, because
  // its byte can't count any further.
  if (head == 0) {
    if (++empty_run_ == kLongestRun) EndRun(out);
    return;
  }
  // The waiting frames came before this one, so their byte has to go out first.
  EndRun(out);
  out += static_cast<char>(head);
  if (delta == kDeltaExplicit) PutDelta(out, previous_.real_dt, frame.real_dt);
  if (moved) PutPosition(out, was.position, frame.pointer.position);
  if (buttons) out += static_cast<char>(Buttons(frame.pointer));
  if (screen) {
    PutVarint(out, static_cast<uint64_t>(frame.screen.width));
    PutVarint(out, static_cast<uint64_t>(frame.screen.height));
  }
  if (!frame.events.empty()) {
    PutVarint(out, frame.events.size());
    for (const ReplayEvent& event : frame.events) std::visit(EventWriter{out}, event);
  }
  // The events are left out: they belong to a single frame and are not compared with the next.
  previous_.real_dt = frame.real_dt;
  previous_.pointer = frame.pointer;
  previous_.screen = frame.screen;
}

void ReplayEncoder::EndRun(std::string& out) {
  char record = 0;
  if (!WaitingRun(record)) return;
  out += record;
  empty_run_ = 0;
}

bool ReplayEncoder::WaitingRun(char& record) const {
  if (empty_run_ == 0) return false;
  // The count is stored less one: five waiting frames give 0x84.
  record = static_cast<char>(kEmptyRun | (empty_run_ - 1));
  return true;
}

ReplayReader::ReplayReader(std::string bytes) : bytes_(std::move(bytes)) {
  if (!bytes_.starts_with(kReplayMagic)) Fail("not a replay file (no replay magic)");
  at_ = kReplayMagic.size();
  try {
    ReadHeader();
  } catch (const Damaged& damage) {
    Fail(damage.what);
  }
  // Cleared only after the prelude too has been read, so errors in either part are reported under
  // "header".
  in_header_ = false;
}

void ReplayReader::ReadHeader() {
  Cursor in(bytes_, at_);
  const uint64_t version = in.Varint();
  // Checked before anything else is read, since the layout of the rest depends on it.
  if (version != kReplayFormatVersion) {
    throw Damaged{"format version " + std::to_string(version) + ", this game reads version " +
                  std::to_string(kReplayFormatVersion)};
  }
  header_.game_version = in.String();
  header_.file_name = in.String();
  header_.seed = in.Varint();
  const uint8_t flags = in.Byte();
  if (flags & ~(kHasAds | kHasDebugControls | kHasAdAutoClose)) {
    throw Damaged{"unknown option flags"};
  }
  header_.ads = (flags & kHasAds) != 0;
  header_.debug_controls = (flags & kHasDebugControls) != 0;
  if (flags & kHasAdAutoClose) header_.ad_auto_close = std::bit_cast<double>(in.Fixed(8));
  header_.device_id = in.String();
  header_.record_server_url = in.String();
  // Each entry takes at least one byte, so a count above the file's size can only be damage.
  for (uint64_t n = in.Varint(bytes_.size(), "preference count"); n > 0; --n) {
    std::string key = in.String();
    header_.prefs[std::move(key)] =
        static_cast<int32_t>(UnZigZag(in.Varint(UINT32_MAX, "preference")));
  }
  // A session that stopped before its first scene leaves no prelude.
  if (in.AtEnd()) return;
  for (uint64_t n = in.Varint(bytes_.size(), "prelude count"); n > 0; --n) {
    prelude_.push_back(in.String());
  }
  full_screen_ = in.Varint(1, "full screen flag") == 1;
}

bool ReplayReader::Next(ReplayFrame& frame) {
  // The remaining frames of a run repeat current_, whose events were cleared when the last frame
  // was handed out.
  if (empty_run_ > 0) {
    --empty_run_;
  } else {
    if (at_ == bytes_.size()) return false;
    try {
      ReadRecord();
    } catch (const Damaged& damage) {
      Fail(damage.what);
    }
  }
  // Raised only after a successful read, so until then frame_ is the number, from 0, of the frame
  // that Fail would name.
  ++frame_;
  frame = current_;
  current_.events.clear();  // they belong to the frame that recorded them
  return true;
}

void ReplayReader::ReadRecord() {
  Cursor in(bytes_, at_);
  const uint8_t head = in.Byte();
  if (head & kEmptyRun) {
    // The stored count is one less than the run because Next() returns one of its frames right
    // away: 0x84 gives a frame now and leaves four.
    empty_run_ = head & ~kEmptyRun;
    return;
  }
  const auto delta = static_cast<uint8_t>((head >> kDeltaShift) & 0x7);
  if (delta == kDeltaExplicit) {
    current_.real_dt = ReadDelta(in, current_.real_dt);
  } else if (delta != 0) {
    const std::optional<int64_t> step = DeltaStep(current_.real_dt);
    // The short codes need a delta on the grid to start from, and the result can't be negative:
    // code 1 at step 1 would lead to -2.
    if (!step || *step + DeltaMove(delta) < 0) throw Damaged{"a delta move from no step"};
    current_.real_dt = static_cast<double>(*step + DeltaMove(delta)) / kDeltaSteps;
  }
  // The position has to be read before the buttons, as in Frame(); ReadButtons then carries the
  // new position over into the rebuilt pointer.
  if (head & kPointerMoved) current_.pointer.position = ReadPosition(in, current_.pointer.position);
  if (head & kButtonsChanged) current_.pointer = ReadButtons(in, current_.pointer.position);
  if (head & kScreenChanged) {
    current_.screen.width = static_cast<int>(in.Varint(kLargestScreen, "screen width"));
    current_.screen.height = static_cast<int>(in.Varint(kLargestScreen, "screen height"));
  }
  if (head & kHasEvents) {
    for (uint64_t n = in.Varint(bytes_.size(), "event count"); n > 0; --n) {
      current_.events.push_back(ReadEvent(in));
    }
  }
}

void ReplayReader::Fail(std::string_view what) const {
  const std::string where = in_header_ ? "header" : "frame " + std::to_string(frame_);
  throw ReplayError("replay " + where + ": " + std::string(what));
}

}  // namespace sky
