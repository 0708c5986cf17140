#include "platform/physics.h"

#include <algorithm>
#include <limits>

#include "platform/collider.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr float kNotLive = std::numeric_limits<float>::max();

// The axis along which points spread most, from their sum and sum of squares.
int SpreadAxis(const glm::vec3& sum, const glm::vec3& squares, size_t count, int fallback) {
  if (count == 0) return fallback;
  const glm::vec3 mean = sum / static_cast<float>(count);
  const glm::vec3 spread = squares / static_cast<float>(count) - mean * mean;
  if (spread.x >= spread.y && spread.x >= spread.z) return 0;
  return spread.y >= spread.z ? 1 : 2;
}

uint64_t KeyOf(uint32_t a, uint32_t b) {
  return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}
uint32_t FirstOf(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
uint32_t SecondOf(uint64_t key) { return static_cast<uint32_t>(key); }

}  // namespace

void Physics::Step(World& world) {
  Measure(max_sweep_speed * world.GetTime().delta_time);
  SortSpans();
  FindContacts();
  axis_ = next_axis_;
  Deliver(world);
}

void Physics::Measure(float reach) {
  glm::vec3 sum(0.0f);
  glm::vec3 squares(0.0f);
  live_ = 0;
  for (Span& span : spans_) {
    Proxy& proxy = proxies_[span.proxy];
    if (!proxy.live) {
      span.low = kNotLive;
      continue;
    }
    Bounds& swept = proxy.swept;
    swept = proxy.now;  // standing still sweeps nothing
    if (proxy.moved) {
      const Bounds now = proxy.collider->WorldBounds();
      // Twice the move of the centre against twice the reach: no square root, no halving.
      const glm::vec3 moved = (now.min + now.max) - (proxy.now.min + proxy.now.max);
      const bool walked = proxy.tracked && glm::dot(moved, moved) <= 4.0f * reach * reach;
      swept = walked ? now.Union(proxy.now) : now;
      proxy.now = now;
      proxy.moved = false;
    }
    proxy.tracked = true;
    span.low = swept.min[axis_];
    span.high = swept.max[axis_];
    span.trigger = proxy.trigger;
    const glm::vec3 middle = swept.min + swept.max;
    sum += middle;
    squares += middle * middle;
    ++live_;
  }
  next_axis_ = SpreadAxis(sum, squares, live_, axis_);
}

// Insertion sort: the order changes little from one step to the next, so this is close to
// one pass, and it allocates nothing.
void Physics::SortSpans() {
  for (size_t i = 1; i < spans_.size(); ++i) {
    const Span moving = spans_[i];
    size_t j = i;
    for (; j > 0 && spans_[j - 1].low > moving.low; --j) spans_[j] = spans_[j - 1];
    spans_[j] = moving;
  }
}

void Physics::FindContacts() {
  next_pairs_.clear();
  entering_.clear();
  for (size_t i = 0; i < live_; ++i) {
    const Span& a = spans_[i];
    for (size_t j = i + 1; j < live_ && spans_[j].low <= a.high; ++j) {
      const Span& b = spans_[j];
      if (!a.trigger && !b.trigger) continue;
      const Proxy& pa = proxies_[a.proxy];
      const Proxy& pb = proxies_[b.proxy];
      if (!pa.swept.Overlaps(pb.swept)) continue;
      const uint64_t key = KeyOf(pa.id, pb.id);
      if (pa.now.Overlaps(pb.now)) next_pairs_.push_back(key);
      if (std::binary_search(pairs_.begin(), pairs_.end(), key)) continue;
      const bool in_order = pa.id < pb.id;
      entering_.push_back(
          {key, in_order ? pa.collider : pb.collider, in_order ? pb.collider : pa.collider});
    }
  }
  std::sort(next_pairs_.begin(), next_pairs_.end());
  pairs_.swap(next_pairs_);
  std::sort(entering_.begin(), entering_.end(),
            [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

// Callbacks may add colliders and end contacts (in pairs_), never touch entering_; no
// collider is freed before the end of the frame.
void Physics::Deliver(World& world) {
  for (const Contact& contact : entering_) {
    Notify(world, *contact.first, *contact.second);
    Notify(world, *contact.second, *contact.first);
  }
}

void Physics::Notify(World& world, Collider& self, Collider& other) {
  Node& node = self.GetNode();
  // Up to the count at the start, by index: a callback may add components.
  const size_t count = node.Components().size();
  for (size_t i = 0; i < count; ++i) {
    if (!self.IsActiveAndEnabled() || !other.IsActiveAndEnabled()) return;
    Component& component = *node.Components()[i];
    world.Guard(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
  }
}

const Bounds& Physics::BoundsNow(const Proxy& proxy) const {
  return proxy.moved ? proxy.collider->WorldBounds() : proxy.now;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray) const {
  const float length = glm::length(ray.direction);
  if (length == 0.0f) return std::nullopt;
  const glm::vec3 direction = ray.direction / length;
  const glm::vec3 inverse = Bounds::Inverse(direction);
  const Proxy* best = nullptr;
  float best_distance = 0.0f;
  for (const Proxy& proxy : proxies_) {
    if (!proxy.live) continue;
    const std::optional<float> distance = BoundsNow(proxy).EntryDistance(ray.origin, inverse);
    if (!distance) continue;
    // Equal distances go to the collider that joined first.
    if (best &&
        (*distance > best_distance || (*distance == best_distance && proxy.id > best->id))) {
      continue;
    }
    // A node destroyed this frame is live here until the end of the frame.
    if (!proxy.collider->IsActiveAndEnabled()) continue;
    best = &proxy;
    best_distance = *distance;
  }
  if (!best) return std::nullopt;
  return RaycastHit{best->collider, &best->collider->GetNode(),
                    ray.origin + direction * best_distance, best_distance};
}

void Physics::Add(Collider& collider) {
  collider.id_ = next_id_++;
  collider.slot_ = static_cast<uint32_t>(proxies_.size());
  Proxy proxy;
  proxy.collider = &collider;
  proxy.id = collider.id_;
  proxy.trigger = collider.IsTrigger();
  spans_.push_back({kNotLive, kNotLive, collider.slot_, false});
  proxies_.push_back(proxy);
}

void Physics::Remove(Collider& collider) {
  SetLive(collider, false);
  const uint32_t slot = collider.slot_;
  const auto last = static_cast<uint32_t>(proxies_.size() - 1);
  proxies_[slot] = proxies_.back();
  proxies_[slot].collider->slot_ = slot;
  proxies_.pop_back();
  std::erase_if(spans_, [slot](const Span& s) { return s.proxy == slot; });
  for (Span& span : spans_) {
    if (span.proxy == last) span.proxy = slot;
  }
}

void Physics::SetLive(const Collider& collider, bool live) {
  Proxy& proxy = proxies_[collider.slot_];
  proxy.live = live;
  if (live) return;
  proxy.tracked = false;
  const uint32_t id = collider.id_;
  std::erase_if(pairs_, [id](uint64_t key) { return FirstOf(key) == id || SecondOf(key) == id; });
}

void Physics::SetTrigger(const Collider& collider, bool trigger) {
  proxies_[collider.slot_].trigger = trigger;
}

void Physics::Moved(const Collider& collider) { proxies_[collider.slot_].moved = true; }

}  // namespace sky
