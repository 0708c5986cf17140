#pragma once
// Counts every heap allocation of the benchmark program, so that a benchmark can show that
// steady play makes none.

#include <cstdint>

namespace sky::bench {

int64_t AllocationCount();

}  // namespace sky::bench
