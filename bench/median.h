#pragma once
// The figure the benchmarks quote: the median of their samples.

#include <algorithm>
#include <vector>

namespace sky::bench {

// Sorts the samples; 0 when there are none.
inline double Median(std::vector<double>& samples) {
  std::sort(samples.begin(), samples.end());
  return samples.empty() ? 0.0 : samples[samples.size() / 2];
}

}  // namespace sky::bench
