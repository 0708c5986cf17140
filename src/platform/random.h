#pragma once
// The engine's one source of random numbers. Play seeds it; tests script the exact draws
// so that every run can be replayed.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

namespace sky {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number in [min, max); min when the range is empty.
  virtual int32_t Range(int32_t min, int32_t max) = 0;
};

// xoshiro128** seeded through splitmix64: small, fast and the same on every machine.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed);
  int32_t Range(int32_t min, int32_t max) override;
  uint32_t NextU32();

 private:
  uint32_t s_[4];
};

class RandomScriptError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Returns queued values and fails loudly when a draw does not match the script: the order
// of draws is part of the game's behaviour. With a fallback, draws past the end of the
// queue come from it; without one they are errors too.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(Random* fallback = nullptr) : fallback_(fallback) {}
  // Queues the value for the next draw, which must ask for exactly [min, max).
  void Push(int32_t min, int32_t max, int32_t value);
  int32_t Range(int32_t min, int32_t max) override;
  size_t Pending() const { return queue_.size(); }
  // The first mismatch seen, empty while the script holds (errors may be swallowed by the
  // engine's component boundary, so tests check this too).
  const std::string& Error() const { return error_; }

 private:
  struct Draw {
    int32_t min, max, value;
  };
  Random* fallback_;
  std::deque<Draw> queue_;
  std::string error_;
};

}  // namespace sky
