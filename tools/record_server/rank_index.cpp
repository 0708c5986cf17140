/*
 * Keeps a map from id to record and a tree of (record, id) pairs in step under one lock, and reads
 * ranks off the tree.
 */
#include "record_server/rank_index.h"

#include <limits>

namespace sky {

void RankIndex::Raise(int64_t id, int32_t record) {
  const std::lock_guard lock(mutex_);
  const auto [known, inserted] = recordOf_.try_emplace(id, record);
  if (!inserted) {
    if (known->second >= record) return;
    tree_.erase(Entry{known->second, id});
    known->second = record;
  }
  tree_.insert(Entry{record, id});
}

int64_t RankIndex::RankOf(int32_t record) const {
  const std::lock_guard lock(mutex_);
  // The largest id sorts after ties, so they don't count as higher: among 5, 7, 7 and 9, RankOf(7)
  // is 1 + (4 - 3) = 2.
  const size_t notHigher = tree_.order_of_key(Entry{record, std::numeric_limits<int64_t>::max()});
  return 1 + static_cast<int64_t>(tree_.size() - notHigher);
}

int64_t RankIndex::RankWithoutRecord() const {
  const std::lock_guard lock(mutex_);
  return 1 + static_cast<int64_t>(tree_.size());
}

}  // namespace sky
