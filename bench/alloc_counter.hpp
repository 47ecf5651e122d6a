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

// The steady-state loop of a benchmark. `round()` (a frame, or a round of scheduling) runs
// `warm_up` times, then once per iteration, with the allocations counted around the loop. Each
// round must add `items` to `count()`, or the benchmark is marked failed with `failure`; the time
// per item is reported as the counter `per_item`.
struct Rounds {
  int warm_up;
  std::uint64_t items;
  const char* per_item;
  const char* failure;
  const char* allocs = "allocs_per_frame";
};

template <class Round, class Count>
void measure_rounds(benchmark::State& state, const Rounds& r, Round&& round, Count&& count) {
  for (int i = 0; i < r.warm_up; ++i)
    round();
  const std::uint64_t before = count();
  const AllocationWindow allocs;
  for (auto _ : state) {
    round();
  }
  allocs.finish(state, r.allocs);
  if (count() - before != r.items * static_cast<std::uint64_t>(state.iterations())) {
    state.SkipWithError(r.failure);
  }
  report_per_item(state, static_cast<double>(r.items), r.per_item);
}

}  // namespace bench
