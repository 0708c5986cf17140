#include "allocation_counter.h"

#include <link.h>
#include <malloc.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own entry points, under the names that the program's calls now reach.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);
}

namespace {
std::atomic<int64_t> g_allocations{0};
std::atomic<int64_t> g_gl_allocations{0};

// The address ranges of the GL driver's shared objects: a caller's address is looked up in a
// short table, cheap enough for every allocation.
struct Range {
  uintptr_t begin;
  uintptr_t end;
};
std::array<Range, 64> g_gl_ranges;
std::atomic<size_t> g_gl_range_count{0};

bool InGl(const void* caller) {
  const auto at = reinterpret_cast<uintptr_t>(caller);
  const size_t count = g_gl_range_count.load(std::memory_order_acquire);
  for (size_t i = 0; i < count; ++i) {
    if (at >= g_gl_ranges[i].begin && at < g_gl_ranges[i].end) return true;
  }
  return false;
}

void Count(const void* caller) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (InGl(caller)) g_gl_allocations.fetch_add(1, std::memory_order_relaxed);
}

// Mesa's driver (llvmpipe with its LLVM), its GL and EGL front ends and the dispatch layers.
bool IsGlObject(const char* path) {
  for (const char* part : {"_dri.so", "mesa", "glapi", "GLdispatch", "libGL", "libEGL", "libepoxy",
                           "libLLVM", "libgallium"}) {
    if (std::strstr(path, part)) return true;
  }
  return false;
}

int AddGlObject(dl_phdr_info* info, size_t, void*) {
  if (!info->dlpi_name || !IsGlObject(info->dlpi_name)) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const size_t count = g_gl_range_count.load(std::memory_order_relaxed);
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0 || count == g_gl_ranges.size())
      continue;
    const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    g_gl_ranges[count] = {begin, begin + segment.p_memsz};
    g_gl_range_count.store(count + 1, std::memory_order_release);
  }
  return 0;
}

void* Allocate(size_t size, const void* caller) {
  Count(caller);
  void* memory = __libc_malloc(size);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void* AllocateAligned(size_t size, std::align_val_t alignment, const void* caller) {
  Count(caller);
  void* memory = __libc_memalign(static_cast<size_t>(alignment), size);
  if (!memory) throw std::bad_alloc();
  return memory;
}
}  // namespace

int64_t sky::bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

int64_t sky::bench::GlAllocationCount() { return g_gl_allocations.load(std::memory_order_relaxed); }

void sky::bench::FindGlObjects() {
  g_gl_range_count.store(0, std::memory_order_release);
  dl_iterate_phdr(AddGlObject, nullptr);
}

// Every heap allocation of the process goes through these, whether it comes from operator new
// or from a C library such as SQLite, libcurl or Mesa: the program's definitions take the
// place of the C library's for every shared object as well. Each counts its caller's return
// address; operator new is replaced too, so that what LLVM (C++) allocates inside the driver
// is told by its own caller, not by libstdc++'s operator new.
extern "C" {
void* malloc(size_t size) {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_realloc(memory, size);
}
void* memalign(size_t alignment, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Count(__builtin_return_address(0));
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, size_t alignment, size_t size) {
  Count(__builtin_return_address(0));
  *memory = __libc_memalign(alignment, size);
  return *memory ? 0 : ENOMEM;
}
void free(void* memory) { __libc_free(memory); }
}

void* operator new(size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  Count(__builtin_return_address(0));
  return __libc_malloc(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void operator delete(void* memory) noexcept { __libc_free(memory); }
void operator delete[](void* memory) noexcept { __libc_free(memory); }
void operator delete(void* memory, size_t) noexcept { __libc_free(memory); }
void operator delete[](void* memory, size_t) noexcept { __libc_free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { __libc_free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { __libc_free(memory); }
void operator delete(void* memory, size_t, std::align_val_t) noexcept { __libc_free(memory); }
void operator delete[](void* memory, size_t, std::align_val_t) noexcept { __libc_free(memory); }
