#pragma once
// Counts every heap allocation of the benchmark program, so that a benchmark can show that
// steady play makes none; and, apart, those that the GL driver makes (the shared objects of
// Mesa and the GL dispatch), which the program can reduce but not avoid.

#include <cstdint>

namespace sky::bench {

int64_t AllocationCount();
// Of those, the allocations asked for by code in a GL driver's shared object. Call
// FindGlObjects once the GL context exists (the driver is loaded with it).
int64_t GlAllocationCount();
void FindGlObjects();

}  // namespace sky::bench
