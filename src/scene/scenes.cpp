#include "scene/scenes.h"

#include "platform/log.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {
namespace {

// Until the game's own scene exists: a node that reports each second of play.
class Heartbeat : public Component {
 public:
  void Start() override { StartSequence(Beat()); }

 private:
  Sequence Beat() {
    for (int second = 1;; ++second) {
      co_await WaitSeconds{1.0f};
      Log::Write("heartbeat " + std::to_string(second));
    }
  }
};

}  // namespace

void RegisterScenes(World& world) {
  world.RegisterScene(0, [](World& w) { w.CreateNode("Heartbeat").AddComponent<Heartbeat>(); });
}

}  // namespace sky
