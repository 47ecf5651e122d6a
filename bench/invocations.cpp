// Delayed invocations and routines: the cost of scheduling an invocation and firing it, and the
// cost of resuming a routine that waits for the next frame.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/engine/behaviour.hpp"
#include "platform/engine/routine.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/world.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 10;

class Target : public engine::Behaviour {
 public:
  void fire() { ++fired; }
  std::uint64_t fired = 0;
};

std::vector<Target*> make_targets(engine::World& world, std::size_t n) {
  std::vector<Target*> targets;
  targets.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    targets.push_back(&world.create_object("target").add<Target>());
  return targets;
}

std::uint64_t fired(const std::vector<Target*>& targets) {
  std::uint64_t sum = 0;
  for (const Target* t : targets)
    sum += t->fired;
  return sum;
}

void schedule_all(const std::vector<Target*>& targets) {
  for (Target* t : targets)
    t->invoke("Fire", 0.0f, &Target::fire);
}

// Invocations due far in the future, so that the heap the due ones go through is deep.
void add_backlog(engine::World& world, std::size_t backlog) {
  if (backlog == 0) return;
  for (Target* t : make_targets(world, backlog))
    t->invoke("Later", 1.0e9f, &Target::fire);
}

// Each iteration: K behaviours each schedule one invocation with delay 0, then one frame fires
// them all. The figure per invocation includes 1/K of the frame's fixed cost.
void BM_InvocationThroughFrame(benchmark::State& state) {
  const auto k = static_cast<std::size_t>(state.range(0));
  engine::World world;
  const std::vector<Target*> targets = make_targets(world, k);
  add_backlog(world, static_cast<std::size_t>(state.range(1)));
  bench::measure_rounds(
      state,
      {.warm_up = kWarmUpFrames,
       .items = k,
       .per_item = "ns_per_invocation",
       .failure = "not every invocation fired in its frame"},
      [&] {
        schedule_all(targets);
        world.step(kFrame);
      },
      [&] { return fired(targets); });
}
BENCHMARK(BM_InvocationThroughFrame)
    ->ArgNames({"K", "backlog"})
    ->Args({100, 0})
    ->Args({1'000, 0})
    ->Args({10'000, 0})
    ->Args({1'000, 10'000});

// The scheduler alone: K invocations scheduled, then run_due_invocations, without a frame around.
void BM_InvocationDirect(benchmark::State& state) {
  const auto k = static_cast<std::size_t>(state.range(0));
  engine::World world;
  const std::vector<Target*> targets = make_targets(world, k);
  add_backlog(world, static_cast<std::size_t>(state.range(1)));
  engine::Scheduler& scheduler = world.scheduler();
  bench::measure_rounds(
      state,
      {.warm_up = kWarmUpFrames,
       .items = k,
       .per_item = "ns_per_invocation",
       .failure = "not every invocation fired",
       .allocs = "allocs_per_round"},
      [&] {
        schedule_all(targets);
        scheduler.run_due_invocations();
      },
      [&] { return fired(targets); });
}
BENCHMARK(BM_InvocationDirect)
    ->ArgNames({"K", "backlog"})
    ->Args({1, 0})
    ->Args({100, 0})
    ->Args({1'000, 0})
    ->Args({10'000, 0})
    ->Args({1'000, 10'000});

class Runner : public engine::Behaviour {
 public:
  engine::Routine loop() {
    for (;;) {
      ++resumes;
      co_await engine::next_frame();
    }
  }
  std::uint64_t resumes = 0;
};

// M routines, each on a behaviour of its own, each waiting for the next frame in a loop: every
// frame resumes each once. The figure per resume includes 1/M of the frame's fixed cost.
void BM_RoutineResume(benchmark::State& state) {
  const auto m = static_cast<std::size_t>(state.range(0));
  engine::World world;
  std::vector<Runner*> runners;
  runners.reserve(m);
  for (std::size_t i = 0; i < m; ++i) {
    Runner& r = world.create_object("runner").add<Runner>();
    r.start_routine(r.loop());
    runners.push_back(&r);
  }
  auto resumes = [&] {
    std::uint64_t sum = 0;
    for (const Runner* r : runners)
      sum += r->resumes;
    return sum;
  };
  bench::measure_rounds(
      state,
      {.warm_up = kWarmUpFrames,
       .items = m,
       .per_item = "ns_per_resume",
       .failure = "not every routine resumed once per frame"},
      [&] { world.step(kFrame); }, resumes);
}
BENCHMARK(BM_RoutineResume)->ArgName("M")->Arg(1'000)->Arg(10'000)->Arg(100'000);

}  // namespace

BENCHMARK_MAIN();
