#pragma once
// A world served by an ad network, with a scripted pointer. It steps at 1/64 s, which is
// exact in binary, so the network's delays land on whole ticks.

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/ads/ad_network.h"
#include "platform/pointer.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sky::test {

// Hands the world whatever the test put in `next`, once.
class ScriptedPointer final : public PointerSource {
 public:
  PointerState Latch() override { return std::exchange(next, PointerState{}); }
  PointerState next;
};

// A network whose platform refuses to initialise.
class RefusingAdNetwork final : public AdNetwork {
 public:
  void Initialize(std::function<void()> /*on_complete*/) override {
    throw std::runtime_error("refused");
  }
};

struct AdWorld {
  static constexpr double kDt = 1.0 / 64.0;

  explicit AdWorld(AdSettings settings = {})
      : AdWorld(std::make_unique<AdNetwork>(std::move(settings))) {}
  explicit AdWorld(std::unique_ptr<AdNetwork> network) : ads(std::move(network)) {
    if (ads) world.AddSystem(Stage::kAds, ads.get());
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(kDt);
  }
  static int Ticks(double seconds) { return static_cast<int>(std::lround(seconds / kDt)); }

  SeededRandom random{1};
  MemoryPreferenceStore prefs;
  ScriptedPointer pointer;
  std::unique_ptr<AdNetwork> ads;
  World world{Services{&random, &prefs, &pointer, ads.get()}};
};

}  // namespace sky::test
