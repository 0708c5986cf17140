#pragma once
// Per client address, a token bucket: `perSecond` requests a second on average, bursts of
// up to `burst`. Addresses whose bucket is full again are forgotten, so the table stays as
// small as the set of clients that are busy right now.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace sky {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // perSecond 0: no limit.
  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  // Takes a token for `client`; false when its bucket is empty.
  bool Allow(const std::string& client, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void ForgetFullBuckets(Clock::time_point now);
  double Refilled(const Bucket& bucket, Clock::time_point now) const;

  const double perSecond_;
  const double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  size_t sweepAt_ = 1024;
};

}  // namespace sky
