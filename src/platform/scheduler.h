#pragma once
// Runs the timed sequences: starts them, keeps them on their wait lists, resumes them at
// the frame's two sequence points and cancels them with their owner.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/sequence.h"
#include "platform/source_location.h"
#include "platform/time.h"

namespace sky {

class Component;

enum class WaitKind : uint8_t { kNextFrame, kScaled, kRealtime, kCondition, kEndOfFrame };

class Scheduler;

struct SequenceState {
  Sequence::Handle handle;
  Scheduler* scheduler = nullptr;
  Component* owner = nullptr;
  SequenceState* owner_prev = nullptr;  // the owner's intrusive list of live sequences
  SequenceState* owner_next = nullptr;
  WaitCondition* condition = nullptr;
  SourceLocation origin;  // where it was started
  double until = 0;
  int64_t suspended_frame = 0;
  uint64_t wait_number = 0;  // waits are numbered as they begin: the order they resume in
  WaitKind kind = WaitKind::kNextFrame;
  bool running = false;
  bool cancelled = false;
  bool in_list = false;  // on a wait list; a dead state there is recycled when next met
};

class Scheduler {
 public:
  // States and wait-list room made at construction: a million frames of autoplay (levels 0
  // to 100, bench/game_frame_bench.cpp) had at most 825 sequences live at once. Past this
  // the lists grow on the heap as before.
  static constexpr std::size_t kReservedSequences = 2048;

  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the sequence's first step now; it then belongs to `owner`. `origin`: where it was
  // started, for the failure log.
  void Start(Component& owner, Sequence sequence, SourceLocation origin);
  // Cancels every sequence `owner` holds; the one that is running finishes its step.
  void CancelAll(Component& owner);
  // The waits for the next frame, for seconds and for conditions (frame step 6).
  void RunFrameWaits();
  // The waits for the end of the frame (frame step 10).
  void RunEndOfFrame();
  // Sequences started and not yet finished or cancelled.
  int LiveCount() const { return live_; }
  // No sequence resumes by itself while scaled time stands still: each waits on scaled
  // seconds or on a condition (which something else has to make true).
  bool StandsStill() const;
  // How many steps of sequences have run so far.
  uint64_t StepsRun() const { return steps_run_; }

  // Entry points of the wait types.
  static void Suspend(Sequence::Handle h, WaitKind kind, double until, WaitCondition* condition);

 private:
  SequenceState* Acquire();
  void Recycle(SequenceState* s);
  void Resume(SequenceState* s);
  // Ends a sequence: frees its frame, leaves its owner; recycles the state unless a wait
  // list still holds it.
  void Finish(SequenceState* s);
  void Enqueue(SequenceState* s, WaitKind kind, double until, WaitCondition* condition);
  bool Ready(SequenceState& s);
  bool TestCondition(SequenceState& s);
  // Into the heap of scaled waits, at its `until`.
  void PushTimedWait(SequenceState* s);
  // Moves the scaled waits that are over into due_, in the order they began.
  void TakeDueWaits();
  // Resumes, or recycles once cancelled, a sequence taken off its wait list.
  void RunTaken(SequenceState* s);
  void Report(SequenceState& s, const char* what);

  const Time& time_;
  std::deque<SequenceState> storage_;  // stable addresses
  std::vector<SequenceState*> free_;
  // Waits on scaled seconds are kept apart, soonest first (a heap on `until`): most of them
  // are long, and a frame then looks only at those that are over. The other frame waits
  // stay in the order they began, and a frame resumes both kinds in that order.
  struct TimedWait {
    double until;
    SequenceState* state;
  };
  // The heap's order: the soonest on top.
  static bool EndsLater(const TimedWait& a, const TimedWait& b) { return a.until > b.until; }
  std::vector<TimedWait> timed_waits_;
  std::vector<SequenceState*> due_;
  std::vector<SequenceState*> frame_waits_;
  std::vector<SequenceState*> end_of_frame_;
  std::vector<SequenceState*> end_of_frame_running_;
  int live_ = 0;
  uint64_t steps_run_ = 0;
  uint64_t waits_begun_ = 0;
};

}  // namespace sky
