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
// every change. A step looks again only at what changed since the previous one: a pair of
// colliders that both stayed as they were keeps its contact as it was. The live colliders
// stand in one order along an axis, which both the step and the ray cast walk.
//
// The lists are reserved once for more colliders and contacts than a game scene holds, so
// that steady play allocates nothing.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "platform/bounds.h"
#include "platform/box4.h"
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
  // A game scene holds at most about 75 colliders and a dozen contacts at once.
  static constexpr size_t kReservedColliders = 256;
  static constexpr size_t kReservedContacts = 256;

  Physics();

  // Units per scaled second; far above anything the game moves.
  float max_sweep_speed = 100.0f;

  void Step(World& world);
  // The first live collider (triggers included) along the ray, however far; a collider
  // around the ray's origin is hit at distance 0.
  std::optional<RaycastHit> Raycast(const Ray& ray) const;

 private:
  friend class Collider;

  static constexpr uint32_t kNone = UINT32_MAX;

  // What the physics knows of a collider, as bits of one word, so that the step tells the
  // commonest case, a collider that moved again, in one comparison. Spans keep two of them.
  // A word, not bytes: a store of a byte may alias anything, and would make the step load its
  // lists' pointers again after each one.
  enum : uint32_t {
    kLive = 1,  // enabled, on a node active in the hierarchy, not destroyed
    kTrigger = 2,
    kMoved = 4,     // its world box may differ from `now`
    kTracked = 8,   // the previous step saw it live, in a span: its move since then is a sweep
    kQueued = 16,   // changed since the latest step
    kChanged = 32,  // the latest step looked at its pairs again
  };
  // A collider as the physics knows it, by its slot; removal moves the last one into the gap.
  struct Proxy {
    Box4 now;  // where it stood when last measured
    Collider* collider = nullptr;
    uint32_t id = 0;        // the collider's join id
    uint32_t span = kNone;  // its place in spans_, while it is there
    uint32_t state = kMoved;

    bool Is(uint32_t bit) const { return state & bit; }
    void Set(uint32_t bit, bool on) { state = on ? state | bit : state & ~bit; }
  };
  // The live colliders of the latest step: the triggers, then the others, each group in the
  // order of box.min[axis_]. Each carries its whole box, so that the pair test reads nothing
  // else.
  struct Span {
    Box4 box;        // what it swept in the latest step
    float reach;     // the largest box.max[axis_] of this span and those before it in its group
    uint32_t proxy;  // kNone once it has left, until the sort moves it to the end
    uint32_t id;     // its collider's join id, which orders the pairs it meets
    uint32_t flags;  // kTrigger and kChanged

    float Min(int axis) const { return box.min[axis]; }
    float Max(int axis) const { return box.max[axis]; }
  };
  // Pairs go by key: the two join ids, the smaller in the high half.
  struct Contact {
    uint64_t key;
    uint32_t a;  // the slots of its two sides, the one that joined first first
    uint32_t b;
  };
  // The pairs met in a step, whose boxes the merge tests where they now stand. Adding one is a
  // store and a count even where the compiler lays the walk out for size, as it does a walk the
  // game's profile seldom took; the rare growth goes out of line.
  class MeetingList {
   public:
    void Reserve(size_t count) { Resize(count); }
    [[gnu::always_inline]] void Add(const Contact& meeting) {
      if (next_ == limit_) Grow();
      *next_++ = meeting;
    }
    void Clear() { next_ = meetings_.data(); }
    Contact* begin() { return meetings_.data(); }
    Contact* end() { return next_; }

   private:
    [[gnu::noinline]] void Grow() { Resize(2 * meetings_.size()); }
    void Resize(size_t count);

    std::vector<Contact> meetings_;
    Contact* next_ = nullptr;
    Contact* limit_ = nullptr;
  };
  struct Entry {
    Collider* first;
    Collider* second;
  };
  struct Nearest {
    const Proxy* proxy = nullptr;
    float distance = 0.0f;
  };
  // Slots, each at most once: it keeps room for every collider as they join, so that adding
  // one never allocates, nor needs the registers a reallocation would in the inline Queue().
  class SlotList {
   public:
    void Reserve(size_t colliders) { slots_.reserve(colliders); }
    void Fit(size_t colliders) { slots_.resize(colliders); }
    void Add(uint32_t slot) { slots_[count_++] = slot; }
    // Keeps, in order, the slots for which keep(slot) is true.
    template <class Keep>
    void KeepIf(Keep keep) {
      // In locals: keep() stores through pointers the compiler cannot tell from these.
      uint32_t* const slots = slots_.data();
      const size_t count = count_;
      size_t kept = 0;
      for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = slots[i];
        slots[kept] = slot;
        kept += keep(slot) ? 1 : 0;
      }
      count_ = kept;
    }
    void Erase(uint32_t slot);
    void Rename(uint32_t from, uint32_t to);
    const uint32_t* begin() const { return slots_.data(); }
    const uint32_t* end() const { return slots_.data() + count_; }

   private:
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
  };
  struct AxisRange {
    float bottom;
    float top;
    float slack;  // what rounding may have moved either end by, and more
  };

  // What the colliders tell. A collider's slot is its index in proxies_.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // Not live ends every contact of the collider and forgets where it stood.
  void SetLive(uint32_t slot, bool live);
  void SetTrigger(uint32_t slot, bool trigger);
  // Inline: every move of a node with a collider ends here.
  void Moved(uint32_t slot) { Queue(proxies_[slot], slot, kMoved); }
  // Queues it, setting `also` with kQueued.
  void Queue(Proxy& proxy, uint32_t slot, uint32_t also = 0) {
    const uint32_t was = proxy.state;
    proxy.state = was | kQueued | also;
    // Listed already if queued since the latest step, or if that step looked at it.
    if (!(was & (kQueued | kChanged))) active_.Add(slot);
  }

  // Narrows the spans of the previous step's changes back to where they stand, and brings
  // in what changed since: measured again, swept, joining or leaving the order.
  void UpdateSpans(float reach);
  // A collider that moved again since the previous step, live and tracked in a span: all
  // but its group, kTrigger or 0.
  static constexpr uint32_t kMovedAgain = kLive | kMoved | kTracked | kQueued;
  template <uint32_t kGroup>
  bool SweepAgain(Proxy& proxy, float twice_reach_squared);
  // Whether the step looks at the pairs of the collider in `slot` again.
  bool UpdateSpan(Proxy& proxy, uint32_t slot, float twice_reach_squared);
  static void Sweep(Proxy& proxy, bool tracked, float twice_reach_squared, Span& span);
  void SortSpans();
  // Sweeps the order for pairs with a trigger and a change; fills in each span's reach and
  // the bounds of them all, and picks the next step's axis.
  void FindContacts();
  // Each span's reach, from the start of its group, and the box around them all.
  struct Summary {
    Box4 all;
    float reach = -std::numeric_limits<float>::infinity();
    void Take(Span& span, int axis);
  };
  void Summarize(size_t begin, size_t end, Summary& summary);
  // Among the triggers, then between them and the others; when no trigger changed, only
  // between them and the plain colliders that changed. Both return the box around every span.
  template <int kAxis>
  Box4 MeetAlong();
  template <int kAxis>
  Box4 MeetTriggersFromChangedPlains();
  template <int kAxis>
  void MeetTriggersAndPlains();
  template <int kAxis>
  void MeetFrom(const Span& span, const Span* other, const Span* end);
  void Meet(const Span& a, const Span& b);
  void MergeContacts();
  void Deliver(World& world);
  // `self` on a node that hears triggers.
  void Notify(World& world, Collider& self, Collider& other) const;
  // The box of a proxy as it stands now, measured again if it moved since.
  Box4 BoxNow(const Proxy& proxy) const;
  void Consider(const Proxy& proxy, const Box4& box, const glm::vec3& origin,
                const glm::vec3& inverse, Nearest& nearest) const;
  // The spans the ray can meet, from the axis range it crosses inside all of them.
  void CastAlongSpans(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
                      Nearest& nearest) const;
  void CastAlong(size_t begin, size_t end, const AxisRange& range, const glm::vec3& origin,
                 const glm::vec3& direction, const glm::vec3& inverse, Nearest& nearest) const;

  std::vector<Proxy> proxies_;
  std::vector<Span> spans_;
  // The colliders the latest step looked at again (changed), then the others changed since
  // (queued): each step walks them once, and keeps those it looks at again.
  SlotList active_;
  std::vector<Contact> contacts_;  // touching at the latest step, by key
  std::vector<Contact> next_contacts_;
  MeetingList met_;  // in the latest step
  std::vector<Entry> entering_;
  size_t triggers_ = 0;                // spans_[0, triggers_) are triggers
  bool regroup_ = false;               // a span joined, left or changed group since the sort
  bool triggers_changed_ = false;      // in the latest step
  bool trigger_spans_changed_ = true;  // since the last step: their order, reaches, triggers_all_
  Box4 triggers_all_;                  // around every trigger span's box
  Box4 all_;                           // around every span's box
  int axis_ = 1;                       // the order's axis
  int next_axis_ = 1;                  // the one along which the live colliders stretch furthest
  uint32_t next_id_ = 0;
};

}  // namespace sky
