// The every-frame pass: the cost of one call of a trivial behaviour's every_frame, for behaviours
// laid out one after another and for two kinds scattered through the heap, and the cost of a frame
// with nothing in it. Each iteration is one world.step(1/60); per-call figures divide the whole
// frame by the number of behaviours, so they include the frame's fixed cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/engine/behaviour.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/world.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 10;

class Tick : public engine::Behaviour {
 public:
  void every_frame() override { ++count; }
  std::uint64_t count = 0;
};

// A second kind, several cache lines long, so that the two kinds differ in size and vtable.
class HeavyTick : public engine::Behaviour {
 public:
  void every_frame() override { ++count; }
  std::uint64_t count = 0;
  std::array<std::byte, 232> payload{};
};

template <class T>
std::uint64_t sum_counts(const std::vector<T*>& behaviours) {
  std::uint64_t sum = 0;
  for (const T* b : behaviours)
    sum += b->count;
  return sum;
}

template <class Count>
void run_frames(benchmark::State& state, engine::World& world, std::uint64_t behaviours,
                Count&& total_calls) {
  bench::measure_rounds(
      state,
      {.warm_up = kWarmUpFrames,
       .items = behaviours,
       .per_item = "ns_per_call",
       .failure = "every_frame was not called once per behaviour"},
      [&] { world.step(kFrame); }, total_calls);
  state.counters["behaviours"] = static_cast<double>(behaviours);
}

// Behaviours created one after another: objects and components come out of the allocator in
// address order, and the pass list walks them in that order.
void BM_EveryFrameSequential(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  engine::World world;
  std::vector<Tick*> ticks;
  ticks.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    ticks.push_back(&world.create_object("tick").add<Tick>());
  run_frames(state, world, n, [&] { return sum_counts(ticks); });
}
BENCHMARK(BM_EveryFrameSequential)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// Two kinds in a shuffled order, created into a heap fragmented by blocks of random sizes (some
// freed before, so that objects fill holes all over it, some allocated in between), so the pass
// list's order no longer follows the addresses.
void BM_EveryFrameScattered(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937 rng(12345);
  std::uniform_int_distribution<std::size_t> junk_size(16, 1024);

  std::vector<std::unique_ptr<std::byte[]>> junk;
  junk.reserve(4 * n);
  for (std::size_t i = 0; i < 2 * n; ++i)
    junk.push_back(std::make_unique<std::byte[]>(junk_size(rng)));
  std::shuffle(junk.begin(), junk.end(), rng);
  junk.resize(n);  // frees a random half: holes of every size all over the heap

  std::vector<bool> heavy(n);
  for (std::size_t i = 0; i < n; ++i)
    heavy[i] = i % 2 == 1;
  std::shuffle(heavy.begin(), heavy.end(), rng);

  engine::World world;
  std::vector<Tick*> ticks;
  std::vector<HeavyTick*> heavies;
  for (std::size_t i = 0; i < n; ++i) {
    engine::SceneObject& o = world.create_object("tick");
    junk.push_back(std::make_unique<std::byte[]>(junk_size(rng)));
    if (heavy[i]) {
      heavies.push_back(&o.add<HeavyTick>());
    } else {
      ticks.push_back(&o.add<Tick>());
    }
    junk.push_back(std::make_unique<std::byte[]>(junk_size(rng)));
  }
  run_frames(state, world, n, [&] { return sum_counts(ticks) + sum_counts(heavies); });
}
BENCHMARK(BM_EveryFrameScattered)->Arg(1'000)->Arg(10'000)->Arg(100'000);

// A frame with no objects: the fixed cost of world.step.
void BM_EmptyFrame(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kWarmUpFrames; ++i)
    world.step(kFrame);
  const bench::AllocationWindow allocs;
  for (auto _ : state) {
    world.step(kFrame);
  }
  allocs.finish(state);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
