#pragma once
// Checked references. Nodes and components carry a liveness token; a Weak<T> reads as
// absent once its target is destroyed, even before the memory goes at the end of the frame.

#include <memory>

namespace sky {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& AliveToken() const { return alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target) : target_(target), alive_(target ? target->AliveToken() : nullptr) {}  // NOLINT

  T* Get() const { return alive_ && *alive_ ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Weak(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace sky
