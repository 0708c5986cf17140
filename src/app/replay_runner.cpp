/*
 * Plays a replay without a window and turns its outcome into an exit code. The reader supplies the
 * header, the header shapes the session and the ads, and the playback then drives the world
 * through the door. The locals are declared in order of dependence: the world borrows the
 * session's services, so it must be destroyed first.
 */
#include "app/replay_runner.h"

#include <limits>
#include <memory>

#include "app/game_world.h"
#include "app/input_door.h"
#include "app/replay_playback.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "platform/ads/ad_network.h"
#include "platform/log.h"

namespace sky {

int RunHeadlessReplay(const Options& options) {
  const std::unique_ptr<ReplayReader> reader = OpenReplay(options.replay_file);
  if (!reader) return kSessionUnusable;
  const ReplayHeader& header = reader->Header();
  const std::unique_ptr<Session> session = Session::OpenReplay(options, header);
  if (!session) return kSessionUnusable;
  AdNetwork ads(ReplayAds(header));
  InputDoor door(nullptr, &ads);
  GameWorld world(session->BaseServices(),
                  {.pointer = door, .ads = ads, .debug_controls = header.debug_controls});
  ReplayPlayback playback(*reader, door, *session->ReplayHttp());
  playback.Begin(world);
  const int64_t last = options.frames.value_or(std::numeric_limits<int64_t>::max());
  try {
    // The limit is tested before PlayFrame(), so no frame beyond it is played; with a limit of 0
    // the state written is that of the first scene.
    for (int64_t i = 0; i < last && playback.PlayFrame(world); ++i) {
    }
  } catch (const ReplayError& e) {
    ReportStoppedReplay(options.replay_file, e);
    return kReplayStopped;
  }
  return WriteStateIfAsked(world, options.state_file) ? 0 : 1;
}

}  // namespace sky
