#pragma once
// Timed sequences: C++20 coroutines that a component starts on itself or on another
// component, which then owns them. They suspend on the small wait types below and the
// engine resumes them at fixed points of the frame (see world.h). A sequence is never
// resumed once its owner's node is deactivated or destroyed; the step that is running at
// that moment still finishes. Frames come from a recycling allocator, so steady play does
// not touch the heap.
//
// References held across a wait: a sequence resumes only while its owner lives and is
// active, so across a co_await it may hold plain pointers and references to its owner and
// to the nodes and components of the owner's own subtree (as long as the sequence itself
// does not destroy them). Anything else (the game manager, another node's component, a node
// the scene may destroy) is held as a Weak<T> and checked after each wait.
//
// A step or a wait predicate that throws, whatever it throws, ends the sequence with a log
// line that names its owner and where it was started (StartSequence's source location).

#include <coroutine>
#include <cstddef>
#include <exception>

namespace sky {

struct SequenceState;

class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  // A sequence that was never started is simply dropped.
  ~Sequence();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Resumes after `seconds` of scaled time: stands still while the time scale is 0.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes after `seconds` of real time, whatever the time scale.
struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the next frame, with the other waits of the frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after drawing; at the end of the next one when asked
// while the end of this frame is already being processed.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

class WaitCondition {
 public:
  virtual bool Test() = 0;

 protected:
  ~WaitCondition() = default;
};

// Resumes once the predicate holds; tested once per frame, from the next frame on. The
// awaiter lives in the coroutine frame, so waiting allocates nothing.
template <class Predicate>
struct WaitUntil final : WaitCondition {
  explicit WaitUntil(Predicate p) : predicate(static_cast<Predicate&&>(p)) {}
  bool Test() override { return static_cast<bool>(predicate()); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
  Predicate predicate;
};

// Resumes once `pending.IsDone()` holds: for any handle to work in flight (an HTTP request).
template <class Pending>
auto WaitDone(Pending& pending) {
  return WaitUntil([&pending] { return pending.IsDone(); });
}

namespace detail {
void SuspendOnCondition(Sequence::Handle h, WaitCondition* condition);
}

template <class Predicate>
void WaitUntil<Predicate>::await_suspend(Sequence::Handle h) {
  detail::SuspendOnCondition(h, this);
}

}  // namespace sky
