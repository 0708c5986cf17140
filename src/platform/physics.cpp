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

constexpr Box4 kEmpty{{kInfinity, kInfinity, kInfinity, kInfinity},
                      {-kInfinity, -kInfinity, -kInfinity, -kInfinity}};

// The axis along which the box is longest.
int LongestAxis(const Box4& box) {
  const Float4 size = box.max - box.min;
  if (size[0] >= size[1] && size[0] >= size[2]) return 0;
  return size[1] >= size[2] ? 1 : 2;
}

uint64_t KeyOf(uint32_t a, uint32_t b) {
  return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

// Insertion sort: a list that changed little since the previous step, or came nearly in
// order, takes close to one pass, and nothing is allocated. An element out of order moves
// down in one block move, as a bullet sent back to the bottom does. Returns the first place
// that changed, or the count if none did.
template <class T, class Before>
size_t InsertionSort(T* const first, T* const last, Before before) {
  size_t first_moved = static_cast<size_t>(last - first);
  for (T* at = first; ++at < last;) {
    if (!before(*at, *(at - 1))) continue;
    const T moving = *at;
    T* const place = std::upper_bound(first, at, moving, before);
    std::copy_backward(place, at, at + 1);
    *place = moving;
    first_moved = std::min(first_moved, static_cast<size_t>(place - first));
  }
  return first_moved;
}

}  // namespace

Physics::Physics() {
  proxies_.reserve(kReservedColliders);
  active_.Reserve(kReservedColliders);
  spans_.reserve(kReservedColliders);
  contacts_.reserve(kReservedContacts);
  next_contacts_.reserve(kReservedContacts);
  met_.Reserve(kReservedContacts);
  entering_.reserve(kReservedContacts);
}

void Physics::Step(World& world) {
  if (axis_ != next_axis_) trigger_spans_changed_ = true;  // their reach is along the axis
  axis_ = next_axis_;
  UpdateSpans(max_sweep_speed * world.GetTime().delta_time);
  SortSpans();
  FindContacts();
  Deliver(world);
}

// Sweeps it in the span it was tracked in, unless that span stands in the other group.
template <uint32_t kGroup>
inline bool Physics::SweepAgain(Proxy& proxy, float twice_reach_squared) {
  Span& span = spans_[proxy.span];
  if ((span.flags & kTrigger) != kGroup) return false;
  proxy.state = kLive | kTracked | kChanged | kGroup;
  span.flags = kChanged | kGroup;
  Sweep(proxy, true, twice_reach_squared, span);
  return true;
}

void Physics::UpdateSpans(float reach) {
  // Once here, not for each collider that moved.
  const float twice_reach_squared = 4.0f * reach * reach;
  triggers_changed_ = false;
  Proxy* const proxies = proxies_.data();  // no collider joins or leaves during a step
  bool moved_triggers = false;             // told once at the end
  active_.KeepIf([&](uint32_t slot) {
    Proxy& proxy = proxies[slot];
    // Most of the list, most steps: a collider that moved again, still in the group of the
    // span it was tracked in. Plain colliders first: the more of them move.
    const uint32_t again = proxy.state & ~kChanged;
    if (again == kMovedAgain && SweepAgain<0>(proxy, twice_reach_squared)) return true;
    if (again == (kMovedAgain | kTrigger) && SweepAgain<kTrigger>(proxy, twice_reach_squared)) {
      moved_triggers = true;
      return true;
    }
    return UpdateSpan(proxy, slot, twice_reach_squared);
  });
  if (moved_triggers) {
    trigger_spans_changed_ = true;
    triggers_changed_ = true;
  }
}

bool Physics::UpdateSpan(Proxy& proxy, uint32_t slot, float twice_reach_squared) {
  if (!proxy.Is(kQueued)) {
    // Looked at by the latest step, and as it was since.
    proxy.state &= ~kChanged;
    Span& span = spans_[proxy.span];
    span.box = proxy.now;  // standing still sweeps nothing
    span.flags = proxy.state & kTrigger;
    if (proxy.Is(kTrigger)) trigger_spans_changed_ = true;
    return false;
  }
  if (!proxy.Is(kLive)) {
    proxy.state &= ~(kQueued | kChanged);
    if (proxy.span == kNone) return false;
    // Sorted to the end, and dropped there.
    Span& span = spans_[proxy.span];
    if (span.flags & kTrigger) trigger_spans_changed_ = true;
    regroup_ = true;
    span.box.min = kEmpty.min;
    span.flags = 0;
    span.proxy = kNone;
    proxy.span = kNone;
    return false;
  }
  const bool was_tracked = proxy.Is(kTracked);
  const bool moved = proxy.Is(kMoved);
  const bool trigger = proxy.Is(kTrigger);
  proxy.state = (proxy.state & (kLive | kTrigger)) | kTracked | kChanged;
  if (proxy.span == kNone) {
    proxy.span = static_cast<uint32_t>(spans_.size());
    spans_.push_back(Span{});
    spans_.back().proxy = slot;
    spans_.back().id = proxy.id;
    regroup_ = true;
  }
  Span& span = spans_[proxy.span];
  const bool was_trigger = span.flags & kTrigger;
  span.flags = (proxy.state & kTrigger) | kChanged;
  if (was_trigger || trigger) {
    trigger_spans_changed_ = true;  // also when it stops being one: it leaves their group
    if (was_trigger != trigger) regroup_ = true;
    if (trigger) triggers_changed_ = true;
  }
  if (moved) {
    Sweep(proxy, was_tracked, twice_reach_squared, span);
  } else {
    span.box = proxy.now;  // standing still sweeps nothing
  }
  return true;
}

// Measures the proxy again; its span gets what it swept from where it stood, unless it
// jumped. Inline: about 17 colliders move every step, and the call cost a fifth of its work.
inline void Physics::Sweep(Proxy& proxy, bool tracked, float twice_reach_squared, Span& span) {
  const Box4 now = proxy.collider->WorldBox();
  const Box4 was = proxy.now;
  proxy.now = now;
  // Twice the move of the centre against twice the reach: no square root, no halving.
  const Float4 moved = (now.min + now.max) - (was.min + was.max);
  // Squared lane by lane at once, summed as the scalar products would be.
  const Float4 squares = moved * moved;
  const float squared = (squares[0] + squares[1]) + squares[2];
  const bool walked = tracked && squared <= twice_reach_squared;
  span.box = walked ? Box4{Min4(now.min, was.min), Max4(now.max, was.max)} : now;
}

// Each group on its own while no span joined, left or changed group; the places are
// written back once at the end.
void Physics::SortSpans() {
  const int axis = axis_;
  Span* const spans = spans_.data();
  size_t first_moved = 0;
  if (regroup_) {
    first_moved = InsertionSort(spans, spans + spans_.size(), [axis](const Span& a, const Span& b) {
      const bool a_trigger = a.flags & kTrigger;
      if (a_trigger != static_cast<bool>(b.flags & kTrigger)) return a_trigger;
      return a.Min(axis) < b.Min(axis);
    });
    while (!spans_.empty() && spans_.back().proxy == kNone) spans_.pop_back();
    triggers_ = static_cast<size_t>(
        std::partition_point(spans_.begin(), spans_.end(),
                             [](const Span& span) { return span.flags & kTrigger; }) -
        spans_.begin());
    regroup_ = false;
  } else {
    const auto lower = [axis](const Span& a, const Span& b) { return a.Min(axis) < b.Min(axis); };
    first_moved = triggers_ + InsertionSort(spans + triggers_, spans + spans_.size(), lower);
    // Triggers whose spans all stayed as they were, along the same axis, stay in order.
    if (trigger_spans_changed_) {
      first_moved = std::min(first_moved, InsertionSort(spans, spans + triggers_, lower));
    }
  }
  // Unrolled: a collider that goes back to the bottom renumbers nearly all of its group.
#pragma GCC unroll 4
  for (size_t k = first_moved; k < spans_.size(); ++k) {
    proxies_[spans_[k].proxy].span = static_cast<uint32_t>(k);
  }
}

void Physics::FindContacts() {
  met_.Clear();
  // The triggers mostly stand still: their summary stays until one of their spans changes.
  if (trigger_spans_changed_) {
    Summary triggers{kEmpty};
    Summarize(0, triggers_, triggers);
    triggers_all_ = triggers.all;
    trigger_spans_changed_ = false;
  }
  // The axis as a constant: the walks below index the spans by it.
  switch (axis_) {
    case 0:
      all_ = MeetAlong<0>();
      break;
    case 1:
      all_ = MeetAlong<1>();
      break;
    default:
      all_ = MeetAlong<2>();
  }
  if (!spans_.empty()) next_axis_ = LongestAxis(all_);
  // The walks meet pairs nearly in the order of their keys: the colliders that joined
  // earlier mostly stand lower along the axis.
  InsertionSort(met_.begin(), met_.end(),
                [](const Contact& x, const Contact& y) { return x.key < y.key; });
  MergeContacts();
}

inline void Physics::Summary::Take(Span& span, int axis) {
  reach = std::max(reach, span.Max(axis));
  span.reach = reach;
  all.min = Min4(all.min, span.box.min);
  all.max = Max4(all.max, span.box.max);
}

void Physics::Summarize(size_t begin, size_t end, Summary& summary) {
  const int axis = axis_;
  // Two at a time: half the counting and branching.
#pragma GCC unroll 2
  for (size_t i = begin; i < end; ++i) summary.Take(spans_[i], axis);
}

// Two spans whose sweeps meet, one a trigger and one changed since the previous step.
// Inline in the walks: a step meets about as many pairs as colliders moved. Forced: at link
// time the compiler kept it a call, which cost a fifth of the walk.
[[gnu::always_inline]] inline void Physics::Meet(const Span& a, const Span& b) {
  const bool in_order = a.id < b.id;
  met_.Add({KeyOf(a.id, b.id), in_order ? a.proxy : b.proxy, in_order ? b.proxy : a.proxy});
}

template <int kAxis>
Box4 Physics::MeetAlong() {
  // Most steps: only the plain colliders that changed can meet anything new.
  if (!triggers_changed_) return MeetTriggersFromChangedPlains<kAxis>();
  const Span* const end = spans_.data() + triggers_;
  for (const Span* trigger = spans_.data(); trigger < end; ++trigger) {
    MeetFrom<kAxis>(*trigger, trigger + 1, end);
  }
  MeetTriggersAndPlains<kAxis>();
  Summary summary{triggers_all_};
  Summarize(triggers_, spans_.size(), summary);
  return summary.all;
}

// Each changed plain collider against the triggers that overlap it on the axis, among those
// from the first whose top comes up to its bottom to the last that starts below its top.
// The plain colliders go up the axis: a trigger that ends below the bottom of one ends
// below the next one's too. The walk summarizes the plain colliders as it passes them: one
// pass over them instead of two.
template <int kAxis>
Box4 Physics::MeetTriggersFromChangedPlains() {
  // Meet() adds contacts, never spans: these stay where they are.
  const Span* first = spans_.data();
  const Span* const triggers_end = first + triggers_;
  Span* plain = spans_.data() + triggers_;
  Span* const plains_end = spans_.data() + spans_.size();
  Summary summary{triggers_all_};
  // Below the trigger that starts highest, the walk up the triggers stops before their end;
  // from it up, it goes to their end, and Overlaps() tests the axis as well.
  const float last_bottom = first == triggers_end ? 0.0f : (triggers_end - 1)->Min(kAxis);
  for (; plain < plains_end && first < triggers_end; ++plain) {
    summary.Take(*plain, kAxis);
    if (!(plain->flags & kChanged)) continue;
    const float bottom = plain->Min(kAxis);
    while (first < triggers_end && first->Max(kAxis) < bottom) ++first;
    const float top = plain->Max(kAxis);
    const Span* trigger = first;
    if (top < last_bottom) {
      for (; trigger->Min(kAxis) <= top; ++trigger) {
        if (plain->box.Overlaps(trigger->box)) Meet(*trigger, *plain);
      }
    } else {
      for (; trigger < triggers_end; ++trigger) {
        if (plain->box.Overlaps(trigger->box)) Meet(*trigger, *plain);
      }
    }
  }
  // What is left, if anything, stands above every trigger.
  Summarize(static_cast<size_t>(plain - spans_.data()), spans_.size(), summary);
  return summary.all;
}

// Both groups in one walk up the axis, when a trigger changed: whichever span starts lower
// meets the other group's spans from there up to its own top, so that each pair that
// overlaps on the axis comes up once.
template <int kAxis>
void Physics::MeetTriggersAndPlains() {
  const Span* trigger = spans_.data();
  const Span* const triggers_end = trigger + triggers_;
  const Span* plain = triggers_end;
  const Span* const plains_end = spans_.data() + spans_.size();
  while (trigger < triggers_end && plain < plains_end) {
    if (trigger->Min(kAxis) <= plain->Min(kAxis)) {
      MeetFrom<kAxis>(*trigger, plain, plains_end);
      ++trigger;
    } else {
      MeetFrom<kAxis>(*plain, trigger, triggers_end);
      ++plain;
    }
  }
}

// `span` against the spans from `other` up to `end` that start between its bottom and its
// top, so that they overlap on the axis (compared again with the other two, at no cost).
// Inline: a step in which a trigger changed calls it for most spans, and most walks are
// short. Forced, as Meet() inside it made the compiler keep it a call at link time.
template <int kAxis>
[[gnu::always_inline]] inline void Physics::MeetFrom(const Span& span, const Span* other,
                                                     const Span* const end) {
  const float top = span.Max(kAxis);
  // Most walks end at once: nothing to set up for them.
  if (other == end || other->Min(kAxis) > top) return;
  const bool changed = span.flags & kChanged;
  for (; other < end && other->Min(kAxis) <= top; ++other) {
    if (!changed && !(other->flags & kChanged)) continue;
    if (span.box.Overlaps(other->box)) Meet(span, *other);
  }
}

// One walk along the previous contacts and the pairs met, both by key: a met pair that was
// not touching enters, and touches still if its boxes overlap; a previous contact not met
// again is kept if both its sides stayed as they were.
void Physics::MergeContacts() {
  next_contacts_.clear();
  entering_.clear();
  // In locals: the pushes below store through pointers the compiler cannot tell from these.
  const Proxy* const proxies = proxies_.data();
  const Contact* previous = contacts_.data();
  const Contact* const previous_end = previous + contacts_.size();
  const auto keep_up_to = [&](uint64_t key) {
    for (; previous != previous_end && previous->key < key; ++previous) {
      if (!proxies[previous->a].Is(kChanged) && !proxies[previous->b].Is(kChanged)) {
        next_contacts_.push_back(*previous);
      }
    }
  };
  for (const Contact& contact : met_) {
    keep_up_to(contact.key);
    const bool touched = previous != previous_end && previous->key == contact.key;
    if (touched) ++previous;
    const Proxy& a = proxies[contact.a];
    const Proxy& b = proxies[contact.b];
    if (a.now.Overlaps(b.now)) next_contacts_.push_back(contact);
    if (!touched) entering_.push_back({a.collider, b.collider});
  }
  // No key is this large: the two ids of a pair differ.
  keep_up_to(std::numeric_limits<uint64_t>::max());
  contacts_.swap(next_contacts_);
}

// Inline in Deliver(), forced: as a call, its entry and exit were a quarter of the work of
// delivering an entry.
[[gnu::always_inline]] inline void Physics::Notify(World& world, Collider& self,
                                                   Collider& other) const {
  Node& node = self.GetNode();
  // Up to the count at the start, by index: a callback may add components.
  const size_t count = node.Components().size();
  for (size_t i = 0; i < count; ++i) {
    Component& component = *node.Components()[i];
    if (!component.HearsTriggers()) continue;  // the call would do nothing
    // The physics' own copy of IsActiveAndEnabled(), kept by the colliders as it changes,
    // and in memory this walk reads anyway.
    if (!proxies_[self.slot_].Is(kLive) || !proxies_[other.slot_].Is(kLive)) return;
    world.Guard(component, "OnTriggerEnter", [&] { component.OnTriggerEnter(other); });
  }
}

// Callbacks may add colliders and end contacts (in contacts_), never touch entering_; no
// collider is freed before the end of the frame.
void Physics::Deliver(World& world) {
  for (const Entry& entry : entering_) {
    // Here, not in Notify(): most entries have a side none of whose calls would do anything.
    if (entry.first->GetNode().HearsTriggers()) Notify(world, *entry.first, *entry.second);
    if (entry.second->GetNode().HearsTriggers()) Notify(world, *entry.second, *entry.first);
  }
}

Box4 Physics::BoxNow(const Proxy& proxy) const {
  return proxy.Is(kMoved) ? proxy.collider->WorldBox() : proxy.now;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray) const {
  const float length = glm::length(ray.direction);
  if (length == 0.0f) return std::nullopt;
  const glm::vec3 direction = ray.direction / length;
  const glm::vec3 inverse = Bounds::Inverse(direction);
  Nearest nearest;
  // What changed since the latest step may stand elsewhere than its span says.
  for (const uint32_t slot : active_) {
    const Proxy& proxy = proxies_[slot];
    if ((proxy.state & (kQueued | kLive)) == (kQueued | kLive))
      Consider(proxy, BoxNow(proxy), ray.origin, inverse, nearest);
  }
  CastAlongSpans(ray.origin, direction, inverse, nearest);
  if (!nearest.proxy) return std::nullopt;
  Collider* collider = nearest.proxy->collider;
  return RaycastHit{collider, &collider->GetNode(), ray.origin + direction * nearest.distance,
                    nearest.distance};
}

void Physics::Consider(const Proxy& proxy, const Box4& box, const glm::vec3& origin,
                       const glm::vec3& inverse, Nearest& nearest) const {
  const std::optional<float> distance = box.ToBounds().EntryDistance(origin, inverse);
  if (!distance) return;
  // Equal distances go to the collider that joined first.
  if (nearest.proxy && (*distance > nearest.distance ||
                        (*distance == nearest.distance && proxy.id > nearest.proxy->id))) {
    return;
  }
  nearest = {&proxy, *distance};
}

// The spans hold boxes around where their colliders now stand. Inside the box around them
// all, the ray crosses a range of the order's axis; in each group the spans are sorted by
// their low end there and know the highest high end up to them, so the walk down from the
// top of the range stops where nothing below reaches into it. A hit narrows the range to
// what lies nearer.
void Physics::CastAlongSpans(const glm::vec3& origin, const glm::vec3& direction,
                             const glm::vec3& inverse, Nearest& nearest) const {
  if (spans_.empty()) return;
  const std::optional<Bounds::Crossing> crossing = all_.ToBounds().Cross(origin, inverse);
  if (!crossing) return;
  const int axis = axis_;
  const float from = origin[axis] + direction[axis] * crossing->near;
  const float to = origin[axis] + direction[axis] * crossing->far;
  // Far wider than the rounding of the slab test, far narrower than any box.
  const float slack = 1e-4f * (1.0f + std::abs(from) + std::abs(to));
  const AxisRange range{std::min(from, to) - slack, std::max(from, to) + slack, slack};
  CastAlong(0, triggers_, range, origin, direction, inverse, nearest);
  CastAlong(triggers_, spans_.size(), range, origin, direction, inverse, nearest);
}

void Physics::CastAlong(size_t begin, size_t end, const AxisRange& range, const glm::vec3& origin,
                        const glm::vec3& direction, const glm::vec3& inverse,
                        Nearest& nearest) const {
  const int axis = axis_;
  const auto first = spans_.begin() + static_cast<std::ptrdiff_t>(begin);
  const auto above =
      std::upper_bound(first, spans_.begin() + static_cast<std::ptrdiff_t>(end), range.top,
                       [axis](float a, const Span& s) { return a < s.Min(axis); });
  for (auto i = static_cast<size_t>(above - spans_.begin()); i-- > begin;) {
    const Span& span = spans_[i];
    float low = range.bottom;
    if (nearest.proxy && direction[axis] < 0.0f) {
      low = std::max(low, origin[axis] + direction[axis] * nearest.distance - range.slack);
    }
    if (span.reach < low) return;
    if (span.Max(axis) < low) continue;
    const Proxy& proxy = proxies_[span.proxy];
    // Live unless queued: leaving queues it.
    if (!proxy.Is(kQueued)) Consider(proxy, proxy.now, origin, inverse, nearest);
  }
}

void Physics::Add(Collider& collider) {
  collider.id_ = next_id_++;
  collider.slot_ = static_cast<uint32_t>(proxies_.size());
  Proxy proxy;
  proxy.collider = &collider;
  proxy.id = collider.id_;
  proxy.Set(kTrigger, collider.IsTrigger());
  proxies_.push_back(proxy);
  active_.Fit(proxies_.size());
}

void Physics::Remove(Collider& collider) {
  const uint32_t slot = collider.slot_;
  SetLive(slot, false);
  const uint32_t span = proxies_[slot].span;
  if (span != kNone) {
    if (spans_[span].flags & kTrigger) {
      --triggers_;
      trigger_spans_changed_ = true;
    }
    spans_.erase(spans_.begin() + span);
    for (size_t k = span; k < spans_.size(); ++k) {
      if (spans_[k].proxy != kNone) proxies_[spans_[k].proxy].span = static_cast<uint32_t>(k);
    }
  }
  active_.Erase(slot);
  const auto last = static_cast<uint32_t>(proxies_.size() - 1);
  if (slot != last) {
    Proxy& moved = proxies_[slot] = proxies_[last];
    moved.collider->slot_ = slot;
    if (moved.span != kNone) spans_[moved.span].proxy = slot;
    active_.Rename(last, slot);
    for (Contact& contact : contacts_) {
      if (contact.a == last) contact.a = slot;
      if (contact.b == last) contact.b = slot;
    }
  }
  proxies_.pop_back();
  active_.Fit(proxies_.size());
}

void Physics::MeetingList::Resize(size_t count) {
  const size_t added = static_cast<size_t>(next_ - meetings_.data());
  meetings_.resize(count);
  next_ = meetings_.data() + added;
  limit_ = meetings_.data() + meetings_.size();
}

void Physics::SlotList::Erase(uint32_t slot) {
  uint32_t* const last = slots_.data() + count_;
  count_ = static_cast<size_t>(std::remove(slots_.data(), last, slot) - slots_.data());
}

void Physics::SlotList::Rename(uint32_t from, uint32_t to) {
  std::replace(slots_.data(), slots_.data() + count_, from, to);
}
void Physics::SetLive(uint32_t slot, bool live) {
  Proxy& proxy = proxies_[slot];
  proxy.Set(kLive, live);
  Queue(proxy, slot);
  if (live) return;
  proxy.Set(kTracked, false);
  std::erase_if(contacts_, [slot](const Contact& c) { return c.a == slot || c.b == slot; });
}

void Physics::SetTrigger(uint32_t slot, bool trigger) {
  Proxy& proxy = proxies_[slot];
  proxy.Set(kTrigger, trigger);
  Queue(proxy, slot);
}

}  // namespace sky
