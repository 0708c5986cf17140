// Cost of the physics step at the game's load: three lanes of 20 bullets rising through
// 15 rows of 3 sign triggers, plus the floor's one ray cast a frame.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "allocation_counter.h"
#include "platform/collider.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace sky {
namespace {

class HitCounter : public Component {
 public:
  void OnTriggerEnter(Collider&) override { ++hits; }
  int64_t hits = 0;
};

constexpr float kLanes[] = {-2.0f, 0.0f, 2.0f};
constexpr int kBulletsPerLane = 20;
constexpr int kRows = 15;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kBulletSpeed = 12.0f;
constexpr float kTop = 12.0f;  // bullets go back to the bottom above this

struct Board {
  std::vector<Node*> bullets;
  std::vector<HitCounter*> signs;
};

Board BuildBoard(World& world) {
  Board board;
  Node& rows = world.CreateNode("SignsParent");
  for (int r = 0; r < kRows; ++r) {
    Node& row = rows.AddChild("row");
    row.SetLocalPosition({0, 1.5f + 0.7f * static_cast<float>(r), 0});
    for (const float x : kLanes) {
      Node& sign = row.AddChild("sign");
      sign.SetLocalPosition({x, -0.8f, x == 0.0f ? -2.0f : -3.4f});
      Collider& collider = sign.AddComponent<Collider>();
      collider.SetSize({1.2f, 0.3f, 3.0f});
      collider.SetTrigger(true);
      board.signs.push_back(&sign.AddComponent<HitCounter>());
    }
  }
  Node& lanes = world.CreateNode("bulletsParent");
  for (const float x : kLanes) {
    Node& lane = lanes.AddChild("lane");
    lane.SetLocalPosition({x, 0, -2.7f});
    for (int b = 0; b < kBulletsPerLane; ++b) {
      Node& bullet = lane.AddChild("bullet");
      bullet.SetLocalPosition({0, 0.6f * static_cast<float>(b), 0});
      bullet.AddComponent<Collider>().SetSize(glm::vec3(0.1f));
      board.bullets.push_back(&bullet);
    }
  }
  return board;
}

void MoveBullets(const Board& board) {
  for (Node* bullet : board.bullets) {
    glm::vec3 p = bullet->LocalPosition();
    p.y += kBulletSpeed * kDt;
    if (p.y > kTop) p.y -= kTop;
    bullet->SetLocalPosition(p);
  }
}

void Advance(World& world, const Board& board) {
  MoveBullets(board);
  world.GetTime().Advance(kDt);
  world.GetPhysics().Step(world);
}

void BM_PhysicsStepAndRaycast(benchmark::State& state) {
  World world(Services{});
  const Board board = BuildBoard(world);
  const Ray ray{{0, 9, 8}, glm::normalize(glm::vec3(0.3f, -0.6f, -0.8f))};
  // Warm up into steady play; the physics allocates nothing from the first step on.
  for (int i = 0; i < 600; ++i) Advance(world, board);
  const int64_t allocations = bench::AllocationCount();
  for (auto _ : state) {
    Advance(world, board);
    benchmark::DoNotOptimize(world.GetPhysics().Raycast(ray));
  }
  int64_t hits = 0;
  for (const HitCounter* sign : board.signs) hits += sign->hits;
  state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - allocations);
  state.counters["entries/frame"] =
      static_cast<double>(hits) / static_cast<double>(state.iterations() + 600);
}
BENCHMARK(BM_PhysicsStepAndRaycast);

// The scene's own share of the frame above: moving the bullets and working out their
// new transforms, which the physics step asks for.
void BM_PhysicsBaselineMoveBullets(benchmark::State& state) {
  World world(Services{});
  const Board board = BuildBoard(world);
  for (auto _ : state) {
    MoveBullets(board);
    for (const Node* bullet : board.bullets) benchmark::DoNotOptimize(bullet->LocalToWorld());
  }
}
BENCHMARK(BM_PhysicsBaselineMoveBullets);

// Heap allocations of the physics while colliders join a board already in play, up to 205
// in all: what nodes with a collider allocate beyond the same nodes with another component.
// The physics reserves its lists once, so that this stays 0.
constexpr int kLateJoins = 100;

int64_t AllocationsOfLateJoins(bool colliders) {
  World world(Services{});
  const Board board = BuildBoard(world);
  Advance(world, board);
  const int64_t before = bench::AllocationCount();
  for (int i = 0; i < kLateJoins; ++i) {
    Node& node = world.CreateNode("late");
    // Beside the lanes, apart from each other: a scene holds few contacts.
    node.SetLocalPosition({4.0f + static_cast<float>(i % 10), static_cast<float>(i / 10), -2.7f});
    if (colliders) {
      Collider& collider = node.AddComponent<Collider>();
      collider.SetSize(glm::vec3(0.1f));
      collider.SetTrigger(i % 2 == 0);
    } else {
      node.AddComponent<HitCounter>();
    }
    MoveBullets(board);
    world.Tick(kDt);
  }
  return bench::AllocationCount() - before;
}

void BM_PhysicsLateJoins(benchmark::State& state) {
  int64_t physics = 0;
  for (auto _ : state) physics = AllocationsOfLateJoins(true) - AllocationsOfLateJoins(false);
  state.counters["allocations"] = static_cast<double>(physics);
}
BENCHMARK(BM_PhysicsLateJoins)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
