#pragma once

// What the benchmark programs share: the allocation count around a steady-state loop (the
// programs link the test_support library, which counts every call of operator new) and the
// time per item.

#include <benchmark/benchmark.h>

#include "support/allocation_counter.hpp"

#include <cstddef>
#include <cstdint>

namespace bench {

inline std::uint64_t allocations() {
  return test_support::allocation_count();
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
