#include "platform/sqlite/recycling_sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace sky {
namespace {

// Blocks of 2^kSmallestShift to 2^kLargestShift bytes are kept; larger ones go back at once.
constexpr int kSmallestShift = 4;
constexpr int kLargestShift = 16;
constexpr int kClasses = kLargestShift - kSmallestShift + 1;
constexpr int kUnkept = kClasses;
// Before each block: its size class and size; 16 bytes keep the block aligned as malloc's.
struct alignas(16) Header {
  int size_class;
  int size;
};

struct FreeBlock {
  FreeBlock* next;
};

std::mutex g_mutex;  // SQLite may call from any thread: the record server's are several
std::array<FreeBlock*, kClasses> g_free{};

int ClassOf(int size) {
  for (int c = 0; c < kClasses; ++c) {
    if (size <= 1 << (c + kSmallestShift)) return c;
  }
  return kUnkept;
}

int Roundup(int size) {
  const int c = ClassOf(size);
  return c == kUnkept ? size : 1 << (c + kSmallestShift);
}

Header* HeaderOf(void* memory) { return static_cast<Header*>(memory) - 1; }

void* Allocate(int size) {
  const int rounded = Roundup(size);
  const int c = ClassOf(rounded);
  if (c != kUnkept) {
    const std::lock_guard lock(g_mutex);
    if (FreeBlock* block = g_free[static_cast<size_t>(c)]) {
      g_free[static_cast<size_t>(c)] = block->next;
      return block;
    }
  }
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + static_cast<size_t>(rounded)));
  if (!header) return nullptr;
  *header = {c, rounded};
  return header + 1;
}

void Free(void* memory) {
  if (!memory) return;
  const int c = HeaderOf(memory)->size_class;
  if (c == kUnkept) {
    std::free(HeaderOf(memory));
    return;
  }
  auto* block = static_cast<FreeBlock*>(memory);
  const std::lock_guard lock(g_mutex);
  block->next = g_free[static_cast<size_t>(c)];
  g_free[static_cast<size_t>(c)] = block;
}

int SizeOf(void* memory) { return memory ? HeaderOf(memory)->size : 0; }

void* Reallocate(void* memory, int size) {
  if (!memory) return Allocate(size);
  if (size <= SizeOf(memory)) return memory;
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, memory, static_cast<size_t>(std::min(SizeOf(memory), size)));
  Free(memory);
  return moved;
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

void UseRecyclingSqliteMemory() {
  static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, SizeOf,
                                           Roundup,  Init, Shutdown,   nullptr};
  // SQLITE_MISUSE once SQLite has started: it keeps the memory it began with.
  sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}

}  // namespace sky
