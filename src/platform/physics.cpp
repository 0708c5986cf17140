#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/collider.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sky {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint8_t kTriggerAndChange = 3;  // Physics::kTrigger | Physics::kChanged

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

template <class T>
void SortByKey(std::vector<T>& contacts) {
  std::sort(contacts.begin(), contacts.end(), [](const T& x, const T& y) { return x.key < y.key; });
}

}  // namespace

Physics::Physics() {
  static_assert(kTrigger + kChanged == kTriggerAndChange);
  proxies_.reserve(kReservedColliders);
  spans_.reserve(kReservedColliders);
  queued_.reserve(kReservedColliders);
  changed_.reserve(kReservedColliders);
  contacts_.reserve(kReservedContacts);
  next_contacts_.reserve(kReservedContacts);
  entering_.reserve(kReservedContacts);
}

void Physics::Step(World& world) {
  axis_ = next_axis_;
  UpdateSpans(max_sweep_speed * world.GetTime().delta_time);
  SortSpans();
  FindContacts();
  Deliver(world);
}

void Physics::UpdateSpans(float reach) {
  for (const uint32_t slot : changed_) {
    Proxy& proxy = proxies_[slot];
    proxy.changed = false;
    if (proxy.queued) continue;  // brought in below
    Span& span = spans_[proxy.span];
    span.Set(proxy.now);  // standing still sweeps nothing
    span.flags = proxy.trigger ? kTrigger : 0;
  }
  changed_.clear();
  for (const uint32_t slot : queued_) UpdateSpan(slot, reach);
  queued_.clear();
}

void Physics::UpdateSpan(uint32_t slot, float reach) {
  Proxy& proxy = proxies_[slot];
  proxy.queued = false;
  if (!proxy.live) {
    if (proxy.span == kNone) return;
    // Sorted to the end, and dropped there.
    Span& span = spans_[proxy.span];
    for (float& low : span.min) low = kInfinity;
    span.proxy = kNone;
    proxy.span = kNone;
    return;
  }
  Bounds swept = proxy.now;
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
  proxy.changed = true;
  changed_.push_back(slot);
  if (proxy.span == kNone) {
    proxy.span = static_cast<uint32_t>(spans_.size());
    spans_.push_back({});
    spans_.back().proxy = slot;
  }
  Span& span = spans_[proxy.span];
  span.Set(swept);
  span.flags = static_cast<uint8_t>((proxy.trigger ? kTrigger : 0) | kChanged);
}

// Insertion sort: the order changes little from one step to the next, so this is close to
// one pass, and it allocates nothing.
void Physics::SortSpans() {
  const int axis = axis_;
  for (size_t i = 1; i < spans_.size(); ++i) {
    if (spans_[i - 1].min[axis] <= spans_[i].min[axis]) continue;
    const Span moving = spans_[i];
    size_t j = i;
    for (; j > 0 && spans_[j - 1].min[axis] > moving.min[axis]; --j) {
      spans_[j] = spans_[j - 1];
      if (spans_[j].proxy != kNone) proxies_[spans_[j].proxy].span = static_cast<uint32_t>(j);
    }
    spans_[j] = moving;
    if (moving.proxy != kNone) proxies_[moving.proxy].span = static_cast<uint32_t>(j);
  }
  while (!spans_.empty() && spans_.back().proxy == kNone) spans_.pop_back();
}

void Physics::FindContacts() {
  next_contacts_.clear();
  entering_.clear();
  KeepUnchangedContacts();
  const int axis = axis_;
  const size_t count = spans_.size();
  float sum[3] = {0.0f, 0.0f, 0.0f};
  float squares[3] = {0.0f, 0.0f, 0.0f};
  float low_all[3] = {kInfinity, kInfinity, kInfinity};
  float high_all[3] = {-kInfinity, -kInfinity, -kInfinity};
  float reach = -kInfinity;
  for (size_t i = 0; i < count; ++i) {
    Span& a = spans_[i];
    const float high = a.max[axis];
    reach = std::max(reach, high);
    a.reach = reach;
    for (int k = 0; k < 3; ++k) {
      low_all[k] = std::min(low_all[k], a.min[k]);
      high_all[k] = std::max(high_all[k], a.max[k]);
      const float middle = a.min[k] + a.max[k];
      sum[k] += middle;
      squares[k] += middle * middle;
    }
    for (size_t j = i + 1; j < count && spans_[j].min[axis] <= high; ++j) {
      const Span& b = spans_[j];
      if ((a.flags | b.flags) == kTriggerAndChange && a.Overlaps(b)) Meet(a, b);
    }
  }
  all_ = {{low_all[0], low_all[1], low_all[2]}, {high_all[0], high_all[1], high_all[2]}};
  next_axis_ =
      SpreadAxis({sum[0], sum[1], sum[2]}, {squares[0], squares[1], squares[2]}, count, axis);
  SortByKey(next_contacts_);
  contacts_.swap(next_contacts_);
  SortByKey(entering_);
}

// Two spans whose sweeps meet, one a trigger and one changed since the previous step.
void Physics::Meet(const Span& a, const Span& b) {
  const Proxy& pa = proxies_[a.proxy];
  const Proxy& pb = proxies_[b.proxy];
  const uint64_t key = KeyOf(pa.id, pb.id);
  if (pa.now.Overlaps(pb.now)) next_contacts_.push_back({key, a.proxy, b.proxy});
  const auto found =
      std::lower_bound(contacts_.begin(), contacts_.end(), key,
                       [](const Contact& contact, uint64_t k) { return contact.key < k; });
  const bool touched = found != contacts_.end() && found->key == key;
  if (touched) return;
  const bool in_order = pa.id < pb.id;
  entering_.push_back(
      {key, in_order ? pa.collider : pb.collider, in_order ? pb.collider : pa.collider});
}

// Both sides as they were: touching still, and nothing new to hear.
void Physics::KeepUnchangedContacts() {
  for (const Contact& contact : contacts_) {
    if (proxies_[contact.a].changed || proxies_[contact.b].changed) continue;
    next_contacts_.push_back(contact);
  }
}

// Callbacks may add colliders and end contacts (in contacts_), never touch entering_; no
// collider is freed before the end of the frame.
void Physics::Deliver(World& world) {
  for (const Entry& entry : entering_) {
    Notify(world, *entry.first, *entry.second);
    Notify(world, *entry.second, *entry.first);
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
  Nearest nearest;
  // What changed since the latest step may stand elsewhere than its span says.
  for (const uint32_t slot : queued_) {
    const Proxy& proxy = proxies_[slot];
    if (proxy.live) Consider(proxy, BoundsNow(proxy), ray.origin, inverse, nearest);
  }
  CastAlongSpans(ray.origin, direction, inverse, nearest);
  if (!nearest.proxy) return std::nullopt;
  Collider* collider = nearest.proxy->collider;
  return RaycastHit{collider, &collider->GetNode(), ray.origin + direction * nearest.distance,
                    nearest.distance};
}

void Physics::Consider(const Proxy& proxy, const Bounds& box, const glm::vec3& origin,
                       const glm::vec3& inverse, Nearest& nearest) const {
  const std::optional<float> distance = box.EntryDistance(origin, inverse);
  if (!distance) return;
  // Equal distances go to the collider that joined first.
  if (nearest.proxy && (*distance > nearest.distance ||
                        (*distance == nearest.distance && proxy.id > nearest.proxy->id))) {
    return;
  }
  // A node destroyed this frame is live here until the end of the frame.
  if (!proxy.collider->IsActiveAndEnabled()) return;
  nearest = {&proxy, *distance};
}

// The spans hold boxes around where their colliders now stand. Inside the box around them
// all, the ray crosses a range of the order's axis; the spans are sorted by their low end
// there and know the highest high end up to them, so the walk down from the top of the range
// stops where nothing below reaches into it. A hit narrows the range to what lies nearer.
void Physics::CastAlongSpans(const glm::vec3& origin, const glm::vec3& direction,
                             const glm::vec3& inverse, Nearest& nearest) const {
  if (spans_.empty()) return;
  const std::optional<Bounds::Crossing> crossing = all_.Cross(origin, inverse);
  if (!crossing) return;
  const int axis = axis_;
  const float from = origin[axis] + direction[axis] * crossing->near;
  const float to = origin[axis] + direction[axis] * crossing->far;
  // Far wider than the rounding of the slab test, far narrower than any box.
  const float slack = 1e-4f * (1.0f + std::abs(from) + std::abs(to));
  const float top = std::max(from, to) + slack;
  const float bottom = std::min(from, to) - slack;
  const auto end = std::upper_bound(spans_.begin(), spans_.end(), top,
                                    [axis](float a, const Span& s) { return a < s.min[axis]; });
  for (auto i = static_cast<size_t>(end - spans_.begin()); i-- > 0;) {
    const Span& span = spans_[i];
    float low = bottom;
    if (nearest.proxy && direction[axis] < 0.0f) {
      low = std::max(low, origin[axis] + direction[axis] * nearest.distance - slack);
    }
    if (span.reach < low) return;
    if (span.max[axis] < low) continue;
    const Proxy& proxy = proxies_[span.proxy];
    // Live unless queued: leaving queues it.
    if (!proxy.queued) Consider(proxy, proxy.now, origin, inverse, nearest);
  }
}

void Physics::Add(Collider& collider) {
  collider.id_ = next_id_++;
  collider.slot_ = static_cast<uint32_t>(proxies_.size());
  Proxy proxy;
  proxy.collider = &collider;
  proxy.id = collider.id_;
  proxy.trigger = collider.IsTrigger();
  proxies_.push_back(proxy);
}

void Physics::Remove(Collider& collider) {
  const uint32_t slot = collider.slot_;
  SetLive(slot, false);
  const uint32_t span = proxies_[slot].span;
  if (span != kNone) {
    spans_.erase(spans_.begin() + span);
    for (size_t k = span; k < spans_.size(); ++k) {
      if (spans_[k].proxy != kNone) proxies_[spans_[k].proxy].span = static_cast<uint32_t>(k);
    }
  }
  std::erase(queued_, slot);
  std::erase(changed_, slot);
  const auto last = static_cast<uint32_t>(proxies_.size() - 1);
  if (slot != last) {
    Proxy& moved = proxies_[slot] = proxies_[last];
    moved.collider->slot_ = slot;
    if (moved.span != kNone) spans_[moved.span].proxy = slot;
    Rename(queued_, last, slot);
    Rename(changed_, last, slot);
    for (Contact& contact : contacts_) {
      if (contact.a == last) contact.a = slot;
      if (contact.b == last) contact.b = slot;
    }
  }
  proxies_.pop_back();
}

void Physics::Rename(std::vector<uint32_t>& slots, uint32_t from, uint32_t to) {
  std::replace(slots.begin(), slots.end(), from, to);
}

void Physics::SetLive(uint32_t slot, bool live) {
  Proxy& proxy = proxies_[slot];
  proxy.live = live;
  Queue(proxy, slot);
  if (live) return;
  proxy.tracked = false;
  std::erase_if(contacts_, [slot](const Contact& c) { return c.a == slot || c.b == slot; });
}

void Physics::SetTrigger(uint32_t slot, bool trigger) {
  Proxy& proxy = proxies_[slot];
  proxy.trigger = trigger;
  Queue(proxy, slot);
}

}  // namespace sky
