// The replay file: what is written reads back the same, a run of empty frames costs a byte,
// and damaged or foreign files stop with a message that says where.

#include "app/replay_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

// Values at the edges of their types: a seed with its top bit set, and the largest and smallest
// 32-bit integers among the prefs. The smallest is written as a subtraction because 2147483648
// does not fit an int.
ReplayHeader SampleHeader() {
  return {.game_version = "1.0",
          .file_name = "/tmp/session.skyreplay",
          .seed = 0xfedcba9876543210ull,
          .ads = false,
          .debug_controls = true,
          .ad_auto_close = 5.0,
          .device_id = "abc123",
          .record_server_url = "https://127.0.0.1:8443/",
          .prefs = {{"coin", -7}, {"Level", 2147483647}, {"x", -2147483647 - 1}}};
}

// The defaults describe an idle pointer and the default screen, so a frame that should leave a
// moved pointer or a resized window alone has to repeat those values.
ReplayFrame Frame(double dt, PointerState pointer = {}, Screen screen = {},
                  std::vector<ReplayEvent> events = {}) {
  return {dt, pointer, screen, std::move(events)};
}

// Frames that use every form: grid and off-grid deltas (small steps, large jumps, the
// fixed headless 1/60), pointer moves on and off the grid, buttons, a resize, every event
// kind, and a run of empty frames longer than one run record holds.
std::vector<ReplayFrame> SampleFrames() {
  std::vector<ReplayFrame> frames;
  frames.push_back(Frame(0.0165, {}, {}, {LogNote{"desktop: first frame on screen after 90 ms"}}));
  frames.push_back(Frame(0.0160));
  frames.push_back(Frame(0.0475, {.pressed = true, .held = true, .position = {360.5f, 640.0625f}}));
  frames.push_back(Frame(0.0185, {.held = true, .position = {361.3f, 600.0f}}, {800, 600}));
  frames.push_back(Frame(1.0 / 60.0, {.released = true, .position = {361.3f, 600.0f}}, {800, 600},
                         {ReplayAct::kFocusLost, ReplayAct::kCloseAd, TypedText{"Ada"},
                          ReplayAct::kFieldSubmit, WindowMoved{-10, 20, 540, 960}}));
  // Position and screen repeat those of the frame before, so these 300 frames carry nothing new
  // except the passing time. They take indices 5 to 304, which makes the last frame number 305,
  // the one the cut-short case below expects in its message.
  for (int i = 0; i < 300; ++i)
    frames.push_back(Frame(1.0 / 60.0, {.position = {361.3f, 600.0f}}, {800, 600}));
  // One answer from a server and one failure of the network itself, so both the body and the error
  // text make the trip.
  HttpOutcome ok{.networkError = false, .status = 200, .body = "{\"rank\":3}", .error = ""};
  HttpOutcome down{.networkError = true, .status = 0, .body = "", .error = "refused"};
  frames.push_back(Frame(0.5, {.position = {361.3f, 600.0f}}, {800, 600},
                         {HttpAnswer{0, ok}, HttpAnswer{7, down}, StateCheck{0xdeadbeef}}));
  return frames;
}

// Builds a whole file in the order the reader expects: header, prelude, frames. A single encoder
// takes the frames in turn because it carries state from one to the next, and EndRun comes last to
// finish a run of quiet frames still open at the end of the recording.
std::string Encode(const ReplayHeader& header, const std::vector<ReplayFrame>& frames) {
  std::string bytes = ReplayEncoder::Header(header) + ReplayEncoder::Prelude({"before", ""}, true);
  ReplayEncoder encoder;
  for (const ReplayFrame& frame : frames) encoder.Frame(frame, bytes);
  encoder.EndRun(bytes);
  return bytes;
}

// Times and positions are compared exactly, without a tolerance: a replay must get the very same
// numbers, also for values that lie off the grid.
void ExpectSameFrame(const ReplayFrame& read, const ReplayFrame& written, size_t index) {
  SCOPED_TRACE("frame " + std::to_string(index));
  EXPECT_EQ(read.real_dt, written.real_dt);
  EXPECT_EQ(read.pointer.pressed, written.pointer.pressed);
  EXPECT_EQ(read.pointer.released, written.pointer.released);
  EXPECT_EQ(read.pointer.held, written.pointer.held);
  EXPECT_EQ(read.pointer.position, written.pointer.position);
  EXPECT_EQ(read.screen.width, written.screen.width);
  EXPECT_EQ(read.screen.height, written.screen.height);
  // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test goes
  // on to the next frame.
  ASSERT_EQ(read.events.size(), written.events.size());
  for (size_t i = 0; i < read.events.size(); ++i) {
    // Checks that both hold the same kind of event; the blocks below then compare the contents for
    // the kind written. A new event kind needs its own block here, or nothing but its kind is
    // checked.
    EXPECT_EQ(read.events[i].index(), written.events[i].index());
    if (const auto* answer = std::get_if<HttpAnswer>(&written.events[i])) {
      const auto& got = std::get<HttpAnswer>(read.events[i]);
      EXPECT_EQ(got.request, answer->request);
      EXPECT_EQ(got.outcome.networkError, answer->outcome.networkError);
      EXPECT_EQ(got.outcome.status, answer->outcome.status);
      EXPECT_EQ(got.outcome.body, answer->outcome.body);
      EXPECT_EQ(got.outcome.error, answer->outcome.error);
    }
    if (const auto* note = std::get_if<LogNote>(&written.events[i])) {
      EXPECT_EQ(std::get<LogNote>(read.events[i]).line, note->line);
    }
    if (const auto* check = std::get_if<StateCheck>(&written.events[i])) {
      EXPECT_EQ(std::get<StateCheck>(read.events[i]).value, check->value);
    }
    if (const auto* act = std::get_if<ReplayAct>(&written.events[i])) {
      EXPECT_EQ(std::get<ReplayAct>(read.events[i]), *act);
    }
    if (const auto* typed = std::get_if<TypedText>(&written.events[i])) {
      EXPECT_EQ(std::get<TypedText>(read.events[i]).text, typed->text);
    }
    if (const auto* moved = std::get_if<WindowMoved>(&written.events[i])) {
      const auto& got = std::get<WindowMoved>(read.events[i]);
      EXPECT_EQ(std::tie(got.x, got.y, got.width, got.height),
                std::tie(moved->x, moved->y, moved->width, moved->height));
    }
  }
}

TEST(ReplayFormat, ReadsBackWhatWasWritten) {
  const std::vector<ReplayFrame> frames = SampleFrames();
  ReplayReader reader(Encode(SampleHeader(), frames));
  EXPECT_EQ(reader.Header(), SampleHeader());
  EXPECT_EQ(reader.Prelude(), (std::vector<std::string>{"before", ""}));
  EXPECT_TRUE(reader.StartsFullScreen());
  // One object is reused for the whole file, so Next must clear what the previous frame left:
  // frame 0 has a note and frame 1 has no events, and a leftover would show in the event count.
  ReplayFrame frame;
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(reader.Next(frame)) << "frame " << i;
    ExpectSameFrame(frame, frames[i], i);
  }
  // A complete file ends with false, not with an exception.
  EXPECT_FALSE(reader.Next(frame));
}

TEST(ReplayFormat, QuietFramesCostAlmostNothing) {
  // The size with no frames at all; subtracting it leaves the bytes spent on frames.
  const size_t header = Encode(SampleHeader(), {}).size();
  const size_t first_frame = 10;  // its delta is stored whole
  // Ten minutes at 60 frames a second. With one byte for 128 equal frames the limit is 10 + 281 +
  // 1 = 292 bytes.
  std::vector<ReplayFrame> headless(36000, Frame(1.0 / 60.0));
  // A window's vsync deltas wobble by a step or two; a busy machine's by many.
  std::vector<ReplayFrame> window, busy;
  // The deltas go 32, 33, 34 and back to 32 steps, so neighbours differ by at most two, and the
  // limit allows one byte a frame.
  for (int i = 0; i < 3600; ++i) window.push_back(Frame((32 + i % 3) / kDeltaSteps));
  // This groups as (i % 2) * 50, so the deltas alternate between 32 and 82 steps. Such jumps of 50
  // are allowed two bytes a frame.
  for (int i = 0; i < 3600; ++i) busy.push_back(Frame((32 + i % 2 * 50) / kDeltaSteps));
  EXPECT_LE(Encode(SampleHeader(), headless).size() - header, first_frame + 36000 / 128 + 1);
  EXPECT_LE(Encode(SampleHeader(), window).size() - header, first_frame + 3600);
  EXPECT_LE(Encode(SampleHeader(), busy).size() - header, first_frame + 2 * 3600);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  const char* message;  // a part of the message
};

std::string WithVersion(uint8_t version) {
  std::string bytes = Encode(SampleHeader(), SampleFrames());
  // The version byte sits directly behind the magic, so overwriting it leaves the rest of the file
  // intact.
  bytes[kReplayMagic.size()] = static_cast<char>(version);
  return bytes;
}

// The first frame record starts right after the header and prelude.
std::string WithFirstRecordByte(uint8_t head, std::string after) {
  // The prelude is empty and nothing follows the given bytes. The head byte says what comes next:
  // the cases below use 0x02 for pointer buttons, 0x04 for a screen size and 0x08 for events.
  return ReplayEncoder::Header(SampleHeader()) + ReplayEncoder::Prelude({}, false) +
         static_cast<char>(head) + after;
}

TEST(ReplayFormat, DamagedFilesStopWithTheirPlace) {
  const std::string whole = Encode(SampleHeader(), SampleFrames());
  const size_t header_size = ReplayEncoder::Header(SampleHeader()).size();
  // The messages name the place, the header or a frame counted from 0, as well as the fault. In
  // the event cases the bytes after the head are a count and then a kind, so 01 0b is one event of
  // kind 11.
  const std::vector<DamagedCase> cases = {
      {"empty", "", "replay header: not a replay file"},
      {"another magic", "SKYLANES-REPLAX\n" + whole.substr(16), "not a replay file"},
      {"another format version", WithVersion(2), "replay header: format version 2"},
      {"header cut short", whole.substr(0, header_size - 3),
       "replay header: the record is cut short"},
      {"last frame cut short", whole.substr(0, whole.size() - 3),
       "replay frame 305: the record is cut short"},
      {"unknown event kind", WithFirstRecordByte(0x08, "\x01\x0b"),
       "replay frame 0: unknown event kind 11"},
      {"unknown act", WithFirstRecordByte(0x08, "\x01\x01\x09"), "replay frame 0: unknown act 9"},
      {"unknown buttons", WithFirstRecordByte(0x02, "\x40"),
       "replay frame 0: unknown pointer buttons"},
      {"a screen too large", WithFirstRecordByte(0x04, "\xff\xff\xff\x0f\x01"),
       "screen width out of range"},
      {"a giant body length",
       WithFirstRecordByte(0x08, "\x01\x02\x00\x00\xc8\x01\xff\xff\xff\xff\x0f"), "cut short"},
      {"an endless number", WithFirstRecordByte(0x08, std::string(12, '\xff')),
       "longer than 64 bits"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Construction and reading share the try block, since a fault may lie in the header or in a
      // later frame. The empty loop reads on until the damage is reached, which for the shortened
      // file is at its very last frame.
      ReplayReader reader(c.bytes);
      ReplayFrame frame;
      while (reader.Next(frame)) {
      }
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "read without complaint";
    } catch (const ReplayError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace sky
