#pragma once
// Every device's record in an order-statistic tree, so that a rank (1 + the number of
// strictly higher records) costs O(log n) however many devices there are, instead of a
// count over the table. Built from the database at start and kept in step with each write
// this server makes.

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace sky {

class RankIndex {
 public:
  // Records only ever rise, so applying the higher of the known and the given record makes
  // updates from concurrent writes land the same in any order.
  void Raise(int64_t id, int32_t record);
  // 1 + the number of devices with a higher record than `record`.
  int64_t RankOf(int32_t record) const;
  // Where a device without a record stands: after every device with one.
  int64_t RankWithoutRecord() const;

 private:
  // (record, id): ids make equal records distinct entries.
  using Entry = std::pair<int32_t, int64_t>;
  using Tree =
      __gnu_pbds::tree<Entry, __gnu_pbds::null_type, std::less<Entry>, __gnu_pbds::rb_tree_tag,
                       __gnu_pbds::tree_order_statistics_node_update>;

  mutable std::mutex mutex_;
  Tree tree_;
  std::unordered_map<int64_t, int32_t> recordOf_;
};

}  // namespace sky
