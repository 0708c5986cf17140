#pragma once
// Plays a replay's frames into the world through the input door: before each frame its
// log notes, acts and the record server's answers, in the order they happened; then the
// tick with the recorded delta, pointer and screen; then the checks. Network and ads come
// from the file and the game's own code, never from outside.

#include <cstdint>
#include <memory>
#include <string>

#include "app/input_door.h"
#include "app/replay_format.h"
#include "platform/ads/ad_settings.h"

namespace sky {

class ReplayHttpClient;
class World;

class ReplayPlayback {
 public:
  ReplayPlayback(ReplayReader& reader, InputDoor& door, ReplayHttpClient& http)
      : reader_(reader), door_(door), http_(http) {}

  // The recorded session's start: the log lines it began with, whether it was in full
  // screen, and the first scene.
  void Begin(World& world);
  // Plays the next frame; false once the replay is over. Throws ReplayError naming the
  // frame when the file is damaged or the game disagrees with it.
  bool PlayFrame(World& world);
  // The number (from 0) of the frame played last.
  int64_t FrameNumber() const { return reader_.FrameNumber(); }

 private:
  [[noreturn]] void Disagree(const std::string& what) const;

  ReplayReader& reader_;
  InputDoor& door_;
  ReplayHttpClient& http_;
  ReplayFrame frame_;
};

// The ads as the recorded session served them.
AdSettings ReplayAds(const ReplayHeader& header);

// The replay in `file`, read whole; null, with the reason printed, when it cannot be read or
// its header is not one this game reads.
std::unique_ptr<ReplayReader> OpenReplay(const std::string& file);
// The message of a replay that stopped, on standard error.
void ReportStoppedReplay(const std::string& file, const ReplayError& error);

}  // namespace sky
