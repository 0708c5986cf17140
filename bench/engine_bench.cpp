// Costs of the engine's frame and of its timed sequences.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "platform/node.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace sky {
namespace {

class Spinner : public Component {
 public:
  void Update() override {
    // `p` is a copy, so the node moves only once it is written back below.
    glm::vec3 p = GetNode().LocalPosition();
    p.y += GetTime().delta_time;
    GetNode().SetLocalPosition(p);
  }
  // Never finishes: it waits for one frame after another, so a sequence started once stays live
  // through the timed ticks.
  Sequence Loop() {
    for (;;) co_await NextFrame{};
  }
  Sequence Once() { co_return; }
};

void BM_SequenceStartAndFinish(benchmark::State& state) {
  SeededRandom random(1);
  MemoryPreferenceStore prefs;
  World world(Services{&random, &prefs});
  auto& owner = world.CreateNode("owner").AddComponent<Spinner>();
  owner.StartSequence(owner.Once());  // warms the frame pool
  // Read after the warm-up start, whose own allocations are thereby left out.
  const int64_t allocations = bench::AllocationCount();
  for (auto _ : state) owner.StartSequence(owner.Once());
  // A total over all iterations, not an average, so even one allocation shows.
  state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - allocations);
}
BENCHMARK(BM_SequenceStartAndFinish);

// 200 nodes, 100 updating components and 50 live sequences.
void BM_Frame(benchmark::State& state) {
  SeededRandom random(1);
  MemoryPreferenceStore prefs;
  World world(Services{&random, &prefs});
  for (int i = 0; i < 100; ++i) {
    Node& node = world.CreateNode("n");
    auto& spinner = node.AddComponent<Spinner>();
    node.AddChild("c");
    // Even `i` only, 0 to 98, which gives the 50 sequences; the childless-component nodes named
    // "c" bring 100 nodes to 200.
    if (i % 2 == 0) spinner.StartSequence(spinner.Loop());
  }
  // One tick before the count is read keeps first-frame allocations out of it.
  world.Tick(1.0 / 60);
  const int64_t allocations = bench::AllocationCount();
  for (auto _ : state) world.Tick(1.0 / 60);
  state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - allocations);
}
BENCHMARK(BM_Frame);

}  // namespace
}  // namespace sky
