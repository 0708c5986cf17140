#include "record_server/rate_limiter.h"

#include <algorithm>

namespace sky {

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  return std::min(burst_, bucket.tokens + elapsed * perSecond_);
}

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
  if (perSecond_ <= 0) return true;
  const std::lock_guard lock(mutex_);
  const auto [bucket, added] = buckets_.try_emplace(client, Bucket{burst_, now});
  bucket->second.tokens = Refilled(bucket->second, now);
  bucket->second.updated = now;
  const bool allowed = bucket->second.tokens >= 1;
  if (allowed) bucket->second.tokens -= 1;
  if (added && buckets_.size() >= sweepAt_) ForgetFullBuckets(now);
  return allowed;
}

// A full bucket is the same as none. Sweeping when the table has doubled keeps the cost
// per request constant on average.
void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
  sweepAt_ = std::max<size_t>(1024, buckets_.size() * 2);
}

}  // namespace sky
