#pragma once
// A callable kept inside the object, for callbacks that are stored and copied in steady play:
// std::function keeps only the smallest callables in place and puts the rest on the heap,
// this one keeps any callable of up to `kBytes` and refuses a larger one at compile time.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace sky {

template <class Signature, std::size_t kBytes>
class InlineFunction;

template <class R, class... Args, std::size_t kBytes>
class InlineFunction<R(Args...), kBytes> {
 public:
  InlineFunction() = default;

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      InlineFunction(F&& f) {  // NOLINT(google-explicit-constructor): converts as std::function
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= kBytes, "the callable's captures do not fit");
    static_assert(alignof(Stored) <= alignof(std::max_align_t));
    new (storage_) Stored(std::forward<F>(f));
    call_ = [](void* stored, Args... args) -> R {
      return (*static_cast<Stored*>(stored))(std::forward<Args>(args)...);
    };
    copy_ = [](void* to, const void* from) { new (to) Stored(*static_cast<const Stored*>(from)); };
    destroy_ = [](void* stored) { static_cast<Stored*>(stored)->~Stored(); };
  }

  InlineFunction(const InlineFunction& other) { CopyFrom(other); }
  InlineFunction& operator=(const InlineFunction& other) {
    if (this != &other) {
      Reset();
      CopyFrom(other);
    }
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) const { return call_(storage_, std::forward<Args>(args)...); }

 private:
  void CopyFrom(const InlineFunction& other) {
    if (!other.call_) return;
    other.copy_(storage_, other.storage_);
    call_ = other.call_;
    copy_ = other.copy_;
    destroy_ = other.destroy_;
  }
  void Reset() {
    if (destroy_) destroy_(storage_);
    call_ = nullptr;
    copy_ = nullptr;
    destroy_ = nullptr;
  }

  alignas(std::max_align_t) mutable std::byte storage_[kBytes];
  R (*call_)(void*, Args...) = nullptr;
  void (*copy_)(void*, const void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
};

}  // namespace sky
