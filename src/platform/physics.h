#pragma once
// The world's physics: trigger contacts between box colliders, and ray casts.
//
// Each step (frame step 4) looks at the colliders that are live: enabled, on a node active
// in the hierarchy, not destroyed. A pair of them with at least one trigger enters when the
// boxes they swept since the previous step (the union of each one's old and new world box)
// meet and the pair was not touching at that step; it stays touching while its boxes overlap
// where they now stand. So a pair that stays touching enters once, and a bullet cannot skip
// over a thin sign between two steps. A collider that moved faster than max_sweep_speed
// jumped there: only where it landed counts. Disabling or deactivating a collider ends its
// contacts at once, so it enters again when it comes back.
//
// On entry both sides hear OnTriggerEnter(other) on every component of their node, the side
// that joined the physics first hearing it first; entries go in the order of joining. A
// callback may move, disable, deactivate or destroy colliders: the calls still pending for a
// pair that is no longer live are dropped.
//
// The physics keeps its own copy of what it needs of each collider (live or not, trigger or
// not, its world box), which the colliders and their nodes keep current by telling it of
// every change; a step then reads only that dense copy and re-measures only what moved.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/bounds.h"
#include "platform/ray.h"

namespace sky {

class Collider;
class Node;
class World;

struct RaycastHit {
  Collider* collider;
  Node* node;
  glm::vec3 point;
  float distance;
};

class Physics {
 public:
  // Units per scaled second; far above anything the game moves.
  float max_sweep_speed = 100.0f;

  void Step(World& world);
  // The first live collider (triggers included) along the ray, however far; a collider
  // around the ray's origin is hit at distance 0.
  std::optional<RaycastHit> Raycast(const Ray& ray) const;

 private:
  friend class Collider;

  // A collider as the physics knows it; removal moves the last one into the gap.
  struct Proxy {
    Bounds swept;  // what it swept up to the latest step that saw it live
    Bounds now;    // where it stood when last measured
    Collider* collider = nullptr;
    uint32_t id = 0;       // the collider's join id
    bool live = false;     // enabled, on a node active in the hierarchy, not destroyed
    bool moved = true;     // its world box may differ from `now`
    bool tracked = false;  // the previous step saw it live: its move since then is a sweep
    bool trigger = false;
  };
  // The sweep order: small, and kept from step to step so that sorting starts from nearly
  // sorted.
  struct Span {
    float low;  // the swept box on the sweep axis; low is the largest float when not live
    float high;
    uint32_t proxy;
    bool trigger;
  };
  struct Contact {
    uint64_t key;  // the two join ids, the smaller in the high half
    Collider* first;
    Collider* second;
  };

  // What the colliders tell. A collider's slot is its index in proxies_.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // Not live ends every contact of the collider and forgets where it stood.
  void SetLive(const Collider& collider, bool live);
  void SetTrigger(const Collider& collider, bool trigger);
  void Moved(const Collider& collider);

  // Where every live collider stands and what it swept since the previous step; picks the
  // next step's sweep axis.
  void Measure(float reach);
  void SortSpans();
  void FindContacts();
  void Deliver(World& world);
  static void Notify(World& world, Collider& self, Collider& other);
  // The box of a proxy as it stands now, measured again if it moved since.
  const Bounds& BoundsNow(const Proxy& proxy) const;

  std::vector<Proxy> proxies_;
  std::vector<Span> spans_;
  std::vector<uint64_t> pairs_;  // touching at the latest step, sorted
  std::vector<uint64_t> next_pairs_;
  std::vector<Contact> entering_;
  size_t live_ = 0;    // spans_[0, live_) are live, after the sort
  int axis_ = 1;       // the sweep axis
  int next_axis_ = 1;  // the one along which the live colliders spread most
  uint32_t next_id_ = 0;
};

}  // namespace sky
