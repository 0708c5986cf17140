/*
 * Builds the world of a headless run: opens the session, wires ads, door and game world to it, and
 * finally loads the first scene through the door.
 */
#include "app/headless_world.h"

#include <utility>

namespace sky {

std::unique_ptr<HeadlessWorld> HeadlessWorld::Open(const Options& options, const AdSettings& ads) {
  std::unique_ptr<Session> session = Session::Open(options, ads);
  if (!session) return nullptr;
  return std::unique_ptr<HeadlessWorld>(new HeadlessWorld(std::move(session), options, ads));
}

// door_ and world_ take references to members initialized before them, so the declaration order
// matters here.
HeadlessWorld::HeadlessWorld(std::unique_ptr<Session> session, const Options& options,
                             const AdSettings& ads)
    : session_(std::move(session)),
      ads_(ads),
      door_(session_->Recorder(), &ads_),
      world_(session_->BaseServices(),
             {.pointer = door_, .ads = ads_, .debug_controls = options.debug_controls}) {
  door_.LoadFirstScene(world_);
}

}  // namespace sky
