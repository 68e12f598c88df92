#include "platform/base/LargeArray.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

std::atomic<std::size_t> g_mappedBytes{0};

std::size_t MappedSize(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

}  // namespace

void* AllocateLargeArray(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  if (bytes < kLargeArrayBytes) {
    // The heap alone aligns to 16 bytes, not to a line.
    const std::size_t rounded = (bytes + 63) & ~std::size_t{63};
    void* array = std::aligned_alloc(64, rounded);
    if (array == nullptr) throw std::bad_alloc();
    std::memset(array, 0, rounded);
    return array;
  }
  const std::size_t size = MappedSize(bytes);
  // A huge page more than needed, so that an aligned run of `size` lies inside; the rest is
  // unmapped again at once.
  void* mapped = mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t tail = aligned + size;
  const std::uintptr_t end = start + size + kHugePageBytes;
  if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
  // Only advice: where the system gives no huge pages the array works in small ones.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  g_mappedBytes.fetch_add(size, std::memory_order_relaxed);
  return reinterpret_cast<void*>(aligned);
}

void FreeLargeArray(void* array, std::size_t bytes) {
  if (array == nullptr) return;
  if (bytes < kLargeArrayBytes) {
    std::free(array);
    return;
  }
  const std::size_t size = MappedSize(bytes);
  munmap(array, size);
  g_mappedBytes.fetch_sub(size, std::memory_order_relaxed);
}

std::size_t LargeArrayBytesInUse() { return g_mappedBytes.load(std::memory_order_relaxed); }
