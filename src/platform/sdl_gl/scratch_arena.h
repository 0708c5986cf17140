#pragma once
// A fixed block of memory handed out front to back and taken back all at once, for the
// short-lived buffers of one step (a glyph's outline and edges) so that drawing a text
// allocates nothing. A step that needs more than the block gets the rest from the heap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace sky {

class ScratchArena {
 public:
  explicit ScratchArena(size_t bytes) : block_(new std::byte[bytes]), size_(bytes) {}

  void* Allocate(size_t bytes) {
    constexpr size_t kAlign = alignof(std::max_align_t);
    const size_t start = (used_ + kAlign - 1) / kAlign * kAlign;
    if (start + bytes > size_) return std::malloc(bytes);
    used_ = start + bytes;
    return block_.get() + start;
  }
  void Free(void* memory) {
    if (!Owns(memory)) std::free(memory);
  }
  // Everything handed out since the last Reset is free again.
  void Reset() { used_ = 0; }

 private:
  bool Owns(const void* memory) const {
    const auto at = reinterpret_cast<uintptr_t>(memory);
    const auto begin = reinterpret_cast<uintptr_t>(block_.get());
    return at >= begin && at < begin + size_;
  }

  std::unique_ptr<std::byte[]> block_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace sky
