#include "record_server/rank_index.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>

namespace sky {
namespace {

// The index against the definition, 1 + the count of strictly higher records, over random
// raises with many ties, records that fall (ignored), and the ends of the 32-bit range.
TEST(RankIndex, AgreesWithCountingHigherRecords) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int64_t> device(1, 300);
  const int32_t extremes[] = {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                              std::numeric_limits<int32_t>::max()};
  std::uniform_int_distribution<int32_t> small(-20, 20);
  std::uniform_int_distribution<size_t> pick(0, std::size(extremes) - 1);
  RankIndex index;
  std::map<int64_t, int32_t> best;
  for (int step = 0; step < 5000; ++step) {
    const int64_t id = device(random);
    const int32_t record = step % 10 == 0 ? extremes[pick(random)] : small(random);
    index.Raise(id, record);
    const auto [known, inserted] = best.try_emplace(id, record);
    if (!inserted && record > known->second) known->second = record;

    const int32_t probe = step % 2 == 0 ? record : small(random);
    int64_t higher = 0;
    for (const auto& [unused, kept] : best) higher += kept > probe ? 1 : 0;
    ASSERT_EQ(index.RankOf(probe), 1 + higher) << "step " << step << " record " << probe;
  }
  EXPECT_EQ(index.RankWithoutRecord(), 1 + static_cast<int64_t>(best.size()));
}

}  // namespace
}  // namespace sky
