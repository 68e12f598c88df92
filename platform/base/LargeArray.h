#pragma once
// Memory for the arrays of the stores that grow to hundreds of megabytes and are read at random
// (a hash table's slots, its chunks of records). Such an array is mapped on its own, aligned to
// and sized in whole huge pages, and the system is asked to back it with them: one translation
// entry then covers 2 MiB instead of 4 KiB, so a look-up among a million records no longer
// waits for a page-table walk besides its cache misses. Smaller arrays come from the heap.

#include <cstddef>

// Arrays of at least this many bytes are mapped on their own in huge pages.
inline constexpr std::size_t kLargeArrayBytes = std::size_t{1} << 20;
// The size of a huge page, which such an array is aligned to and rounded up to.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// `bytes` of zeroed memory, aligned to 64 bytes at least (to a huge page when large); throws
// std::bad_alloc when there is none. Zero bytes give null.
void* AllocateLargeArray(std::size_t bytes);
// Gives back what AllocateLargeArray gave for the same `bytes`; null is ignored.
void FreeLargeArray(void* array, std::size_t bytes);
// The bytes of the arrays mapped on their own and not given back, whole huge pages counted:
// they are not on the heap, so a measure of the heap in use adds them.
std::size_t LargeArrayBytesInUse();
