#pragma once

// Counts every heap allocation of the program by replacing the global operator new and delete.
// Include this header from exactly one source file per benchmark program (each bench/*.cpp is a
// program of its own), and read the count around a steady-state loop with AllocationWindow.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<std::uint64_t> g_allocations{0};

inline std::uint64_t allocations() {
  return g_allocations.load(std::memory_order_relaxed);
}

inline void* counted_alloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

inline void* counted_aligned_alloc(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + a - 1) / a * a;
  return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

// Allocations made between construction and finish(), reported per iteration of the benchmark
// loop (one frame or one physics step) as the counter "allocs_per_frame".
class AllocationWindow {
 public:
  AllocationWindow() : start_(allocations()) {}
  void finish(benchmark::State& state, const char* counter = "allocs_per_frame") const {
    const std::uint64_t made = allocations() - start_;
    const auto iterations = static_cast<double>(state.iterations());
    state.counters[counter] = iterations > 0 ? static_cast<double>(made) / iterations : 0.0;
  }

 private:
  std::uint64_t start_;
};

// Reports the time per item (per behaviour call, per invocation, per resume) as the counter
// `name`: the benchmark's time divided by `items_per_iteration`, shown in seconds (e.g. "1.2n").
inline void report_per_item(benchmark::State& state, double items_per_iteration, const char* name) {
  const double items = static_cast<double>(state.iterations()) * items_per_iteration;
  state.counters[name] =
      benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(static_cast<std::int64_t>(items));
}

}  // namespace bench

// The replacements pair the allocator's malloc with its free; once inlined into a caller that
// used new[], GCC would see that free as mismatched.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (void* p = bench::counted_alloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = bench::counted_alloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return bench::counted_alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return bench::counted_alloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = bench::counted_aligned_alloc(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = bench::counted_aligned_alloc(size, align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

#pragma GCC diagnostic pop
