// Heap allocations of a benchmark program, counted by replacing the global operator new.
// Include this in exactly one source file of a program: the replacements are defined here and
// may not be inline.

#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> g_allocations{0};
// Set on a thread whose allocations are not the ones measured (a feeder, a drain).
inline thread_local bool t_notCounted = false;
// Every allocation of the calling thread, for a benchmark that measures one thread's share.
inline thread_local long long t_allocations = 0;

// GCC cannot see that the replacements pair up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++t_allocations;
  if (!t_notCounted) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Over-aligned ones too (the pools' line-aligned blocks); the array forms come through these.
void* operator new(std::size_t size, std::align_val_t align) {
  ++t_allocations;
  if (!t_notCounted) g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = ((size ? size : 1) + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// Reports the allocations made while it lives as the "allocs" counter, per iteration.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : m_state(state), m_start(g_allocations) {}
  ~AllocationCounter() {
    m_state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocations - m_start),
                                                    benchmark::Counter::kAvgIterations);
  }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

 private:
  benchmark::State& m_state;
  long long m_start;
};
