#include "platform/scheduler.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "platform/component.h"
#include "platform/log.h"
#include "platform/node.h"

namespace sky {
namespace {

// Coroutine frames in size classes of 64 bytes, kept on free lists once used: a sequence
// started in steady play reuses a frame of an earlier one. A class without a free frame
// cuts a new one from a fixed arena, so that a new peak of live sequences takes no heap
// memory either; only past the arena does a frame come from the heap. Main thread only.
class FramePool {
 public:
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
  // The frames of 825 live sequences, the most a million frames of autoplay met (at
  // level 100, bench/game_frame_bench.cpp), took 103 KiB; the arena holds more than twice
  // that. It lies in zeroed static memory, which costs nothing until a frame is cut from it.
  static constexpr std::size_t kArenaBytes = std::size_t{256} << 10;

  void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeBlock* block = heads_[c]) {
      heads_[c] = block->next;
      return block;
    }
    return Cut((c + 1) * kGranule);
  }

  void Free(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
      ::operator delete(frame);
      return;
    }
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = heads_[c];
    heads_[c] = block;
  }

  ~FramePool() {
    for (FreeBlock*& head : heads_) {
      while (head) {
        FreeBlock* block = std::exchange(head, head->next);
        if (!InArena(block)) ::operator delete(block);
      }
    }
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

  void* Cut(std::size_t bytes) {
    if (kArenaBytes - arena_used_ < bytes) return ::operator new(bytes);
    void* block = arena_ + arena_used_;
    arena_used_ += bytes;
    return block;
  }
  bool InArena(const void* block) const {
    const auto* byte = static_cast<const std::byte*>(block);
    return byte >= arena_ && byte < arena_ + kArenaBytes;
  }

  FreeBlock* heads_[kClasses] = {};
  std::size_t arena_used_ = 0;
  alignas(kGranule) std::byte arena_[kArenaBytes] = {};
};

// Constant-initialised: no guard on the hot path of every sequence.
constinit FramePool g_frame_pool;

// A list past its reserved room grows out of line: inlined, growing made every wait save
// registers that only it needs.
template <class T>
[[gnu::noinline]] void GrowAndAppend(std::vector<T>& list, const T& item) {
  list.push_back(item);
}

template <class T>
void Append(std::vector<T>& list, const T& item) {
  if (list.size() == list.capacity()) {
    GrowAndAppend(list, item);
  } else {
    list.push_back(item);
  }
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return g_frame_pool.Allocate(size); }

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  g_frame_pool.Free(frame, size);
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.Release();
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  Scheduler::Suspend(h, WaitKind::kScaled, seconds, nullptr);
}
void WaitRealtime::await_suspend(Sequence::Handle h) const {
  Scheduler::Suspend(h, WaitKind::kRealtime, seconds, nullptr);
}
void NextFrame::await_suspend(Sequence::Handle h) const {
  Scheduler::Suspend(h, WaitKind::kNextFrame, 0, nullptr);
}
void EndOfFrame::await_suspend(Sequence::Handle h) const {
  Scheduler::Suspend(h, WaitKind::kEndOfFrame, 0, nullptr);
}
void detail::SuspendOnCondition(Sequence::Handle h, WaitCondition* condition) {
  Scheduler::Suspend(h, WaitKind::kCondition, 0, condition);
}

Scheduler::Scheduler(const Time& time) : time_(time) {
  free_.reserve(kReservedSequences);
  timed_waits_.reserve(kReservedSequences);
  due_.reserve(kReservedSequences);
  frame_waits_.reserve(kReservedSequences);
  end_of_frame_.reserve(kReservedSequences);
  end_of_frame_running_.reserve(kReservedSequences);
  for (std::size_t i = 0; i < kReservedSequences; ++i) free_.push_back(&storage_.emplace_back());
}

Scheduler::~Scheduler() {
  for (SequenceState& s : storage_) {
    if (s.handle) s.handle.destroy();
  }
}

SequenceState* Scheduler::Acquire() {
  if (free_.empty()) {
    storage_.emplace_back();
    return &storage_.back();
  }
  SequenceState* s = free_.back();
  free_.pop_back();
  return s;
}

// Start() sets every field again, so a recycled state needs no clearing here.
void Scheduler::Recycle(SequenceState* s) { free_.push_back(s); }

void Scheduler::Start(Component& owner, Sequence sequence, SourceLocation origin) {
  Sequence::Handle handle = sequence.Release();
  if (!handle) return;
  if (!owner.GetNode().ActiveInHierarchy()) {
    handle.destroy();
    Log::Write("Sequence not started: node '" + owner.GetNode().Name() + "' is inactive");
    return;
  }
  SequenceState* s = Acquire();
  *s = SequenceState{};
  s->handle = handle;
  s->scheduler = this;
  s->owner = &owner;
  s->origin = origin;
  s->owner_next = owner.sequences_;
  if (owner.sequences_) owner.sequences_->owner_prev = s;
  owner.sequences_ = s;
  handle.promise().state = s;
  ++live_;
  Resume(s);
}

void Scheduler::CancelAll(Component& owner) {
  SequenceState* s = owner.sequences_;
  while (s) {
    SequenceState* next = s->owner_next;
    if (s->running) {
      s->cancelled = true;
    } else {
      Finish(s);
    }
    s = next;
  }
}

void Scheduler::Suspend(Sequence::Handle h, WaitKind kind, double until, WaitCondition* condition) {
  SequenceState* s = h.promise().state;
  s->scheduler->Enqueue(s, kind, until, condition);
}

void Scheduler::Enqueue(SequenceState* s, WaitKind kind, double until, WaitCondition* condition) {
  s->kind = kind;
  s->condition = condition;
  s->suspended_frame = time_.frame_count;
  s->wait_number = waits_begun_++;
  if (kind == WaitKind::kRealtime) s->until = time_.realtime + until;
  s->in_list = true;
  if (kind == WaitKind::kScaled) {
    s->until = time_.time + until;
    PushTimedWait(s);
    return;
  }
  Append(kind == WaitKind::kEndOfFrame ? end_of_frame_ : frame_waits_, s);
}

void Scheduler::Resume(SequenceState* s) {
  ++steps_run_;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done()) {
    if (std::exception_ptr error = s->handle.promise().error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Report(*s, e.what());
      } catch (...) {
        Report(*s, "unknown error");
      }
    }
    Finish(s);
  } else if (s->cancelled) {
    Finish(s);
  }
}

void Scheduler::Finish(SequenceState* s) {
  if (s->handle) {
    s->handle.destroy();
    s->handle = {};
    --live_;
  }
  if (Component* owner = s->owner) {
    if (s->owner_prev)
      s->owner_prev->owner_next = s->owner_next;
    else
      owner->sequences_ = s->owner_next;
    if (s->owner_next) s->owner_next->owner_prev = s->owner_prev;
    s->owner = nullptr;
  }
  if (!s->in_list) Recycle(s);
}

void Scheduler::Report(SequenceState& s, const char* what) {
  Log::WriteFailure("Sequence of " + TypeNameOf(*s.owner) + " on '" + s.owner->GetNode().Name() +
                    "' failed: " + what + " (started at " + std::string(s.origin.FileName()) + ":" +
                    std::to_string(s.origin.line) + ")");
}

// A predicate that throws ends its sequence with a failure log, as a failing step does.
bool Scheduler::TestCondition(SequenceState& s) {
  try {
    return s.condition->Test();
  } catch (const std::exception& e) {
    Report(s, e.what());
  } catch (...) {
    Report(s, "unknown error");
  }
  Finish(&s);  // still listed: recycled by the caller
  return false;
}

bool Scheduler::Ready(SequenceState& s) {
  if (s.suspended_frame >= time_.frame_count) return false;  // never in the frame it waited
  switch (s.kind) {
    case WaitKind::kNextFrame:
      return true;
    case WaitKind::kScaled:  // kept in timed_waits_, never in these lists
      break;
    case WaitKind::kRealtime:
      return time_.realtime >= s.until;
    case WaitKind::kCondition:
      return TestCondition(s);
    case WaitKind::kEndOfFrame:
      return true;
  }
  return false;
}

void Scheduler::PushTimedWait(SequenceState* s) {
  Append(timed_waits_, TimedWait{s->until, s});
  std::push_heap(timed_waits_.begin(), timed_waits_.end(), EndsLater);
}

void Scheduler::TakeDueWaits() {
  while (!timed_waits_.empty() && timed_waits_.front().until <= time_.time) {
    std::pop_heap(timed_waits_.begin(), timed_waits_.end(), EndsLater);
    due_.push_back(timed_waits_.back().state);
    timed_waits_.pop_back();
  }
  if (due_.empty()) return;  // most frames
  // Those that began in this frame wait for the next one, whatever their time.
  const auto begun_now = std::partition(due_.begin(), due_.end(), [this](const SequenceState* s) {
    return s->suspended_frame < time_.frame_count;
  });
  for (auto it = begun_now; it != due_.end(); ++it) PushTimedWait(*it);
  due_.erase(begun_now, due_.end());
  std::sort(due_.begin(), due_.end(), [](const SequenceState* a, const SequenceState* b) {
    return a->wait_number < b->wait_number;
  });
}

void Scheduler::RunTaken(SequenceState* s) {
  s->in_list = false;
  if (s->handle)
    Resume(s);
  else
    Recycle(s);
}

void Scheduler::RunFrameWaits() {
  TakeDueWaits();
  const std::size_t count = frame_waits_.size();
  std::size_t kept = 0;
  std::size_t next_due = 0;
  for (std::size_t i = 0; i < count; ++i) {
    SequenceState* s = frame_waits_[i];
    for (; next_due < due_.size() && due_[next_due]->wait_number < s->wait_number; ++next_due) {
      RunTaken(due_[next_due]);
    }
    if (s->handle && !Ready(*s)) {
      frame_waits_[kept++] = s;
      continue;
    }
    RunTaken(s);
  }
  for (; next_due < due_.size(); ++next_due) RunTaken(due_[next_due]);
  due_.clear();
  // Sequences that waited again while this list was walked were appended past `count`.
  const auto appended = frame_waits_.begin() + static_cast<std::ptrdiff_t>(count);
  std::move(appended, frame_waits_.end(), frame_waits_.begin() + static_cast<std::ptrdiff_t>(kept));
  frame_waits_.resize(kept + (frame_waits_.size() - count));
}

bool Scheduler::StandsStill() const {
  const auto still = [](const SequenceState* s) {
    return !s->handle || s->kind == WaitKind::kCondition;
  };
  return std::all_of(frame_waits_.begin(), frame_waits_.end(), still) &&
         std::all_of(end_of_frame_.begin(), end_of_frame_.end(), still);
}

void Scheduler::RunEndOfFrame() {
  end_of_frame_running_.swap(end_of_frame_);
  for (SequenceState* s : end_of_frame_running_) {
    s->in_list = false;
    if (s->handle)
      Resume(s);
    else
      Recycle(s);
  }
  end_of_frame_running_.clear();
}

}  // namespace sky
