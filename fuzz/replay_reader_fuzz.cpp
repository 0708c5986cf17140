// Any bytes as a replay file: frames, or a ReplayError that says where. A file that reads to
// its end, written out again, reads back to the same frames.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/replay_format.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Comparing bits lets a NaN match itself and tells 0.0 from -0.0; == would do the opposite in both
// cases.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Of the events only the number is compared, not what they hold.
bool Same(const sky::ReplayFrame& a, const sky::ReplayFrame& b) {
  return std::bit_cast<uint64_t>(a.real_dt) == std::bit_cast<uint64_t>(b.real_dt) &&
         a.pointer.pressed == b.pointer.pressed && a.pointer.released == b.pointer.released &&
         a.pointer.held == b.pointer.held && SameBits(a.pointer.position.x, b.pointer.position.x) &&
         SameBits(a.pointer.position.y, b.pointer.position.y) && a.screen.width == b.screen.width &&
         a.screen.height == b.screen.height && a.events.size() == b.events.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<sky::ReplayFrame> frames;
  std::string again;
  try {
    sky::ReplayReader reader(std::string(reinterpret_cast<const char*>(data), size));
    // The header and prelude must come first in the string; the encoder then appends each frame to
    // it.
    again = sky::ReplayEncoder::Header(reader.Header()) +
            sky::ReplayEncoder::Prelude(reader.Prelude(), reader.StartsFullScreen());
    sky::ReplayEncoder encoder;
    for (sky::ReplayFrame frame; reader.Next(frame);) {
      Check(frame.screen.width >= 0 && frame.screen.height >= 0);
      // Encoded before the move below, which may take the events out of the frame.
      encoder.Frame(frame, again);
      frames.push_back(std::move(frame));
    }
    encoder.EndRun(again);
  } catch (const sky::ReplayError& e) {
    const std::string what = e.what();
    // A file that breaks off after some good frames ends here too, without the round trip.
    Check(what.starts_with("replay header: ") || what.starts_with("replay frame "));
    return 0;
  }
  // No try here: an error in the rewritten bytes is a failure, whereas one in the input is an
  // expected answer.
  sky::ReplayReader reader(again);
  for (const sky::ReplayFrame& frame : frames) {
    sky::ReplayFrame read;
    Check(reader.Next(read) && Same(read, frame));
  }
  sky::ReplayFrame extra;
  // Catches a rewrite that yields more frames than were read.
  Check(!reader.Next(extra));
  return 0;
}
