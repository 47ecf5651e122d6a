// Trigger detection: static trigger zones on a large ground grid and moving solid colliders that
// drive through them. Each iteration moves every mover a little (set_position) and runs one
// physics step (broadphase query per mover, exact test, enter/stay/exit tracking, dispatch).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/engine/behaviour.hpp"
#include "platform/engine/collider.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/physics_world.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/world.hpp"

namespace {

// Taken as edge lengths, these sizes leave 6 m between neighbouring zones, wider than a mover, so
// movers keep entering and leaving. On each axis a mover overlaps a zone over 5 of every 10 m,
// which is about a quarter of the ground.
constexpr float kSpacing = 10.0f;
constexpr float kZoneSize = 4.0f;
constexpr float kMoverSize = 1.0f;
constexpr float kStepDistance = 0.2f;  // 10 m/s at the 0.02 s physics step
// At 0.2 m a step this is 400 m of travel for each mover, four times the width of the 100-zone
// grid.
constexpr int kWarmUpSteps = 2'000;

// Sits on the movers alone, so an overlap is counted from one side and not twice.
class ContactCounter : public engine::Behaviour {
 public:
  void on_trigger_enter(engine::Collider&) override { ++enters; }
  void on_trigger_exit(engine::Collider&) override { ++exits; }
  std::uint64_t enters = 0;
  std::uint64_t exits = 0;
};

// The pointers refer to objects made in the Course's world. The position is kept here so that
// move() need not read it back, and the velocity is metres per step, not per second.
struct Mover {
  engine::SceneObject* object;
  ContactCounter* counter;
  engine::Vec3 position;
  engine::Vec3 velocity;
};

class Course {
 public:
  Course(std::size_t zones, std::size_t movers) {
    // The grid is as near square as whole rows allow: 1,000 zones give 32 columns and 32 rows, the
    // last row holding 8. `zones` must be at least 1, because `columns` is a divisor below.
    const auto columns = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(zones))));
    const std::size_t rows = (zones + columns - 1) / columns;
    // Reaches one spacing beyond the last zone centre: 32 columns have centres at 0 to 310 and an
    // extent of 320.
    extent_x_ = static_cast<float>(columns) * kSpacing;
    extent_z_ = static_cast<float>(rows) * kSpacing;
    for (std::size_t i = 0; i < zones; ++i) {
      engine::SceneObject& zone = world_.create_object("zone");
      // Row by row: with 32 columns, zone 33 lands in column 1, row 1, at (10, 0, 10).
      zone.set_position({static_cast<float>(i % columns) * kSpacing, 0,
                         static_cast<float>(i / columns) * kSpacing});
      zone.add<engine::BoxCollider>(
          engine::BoxDef{.size = {kZoneSize, kZoneSize, kZoneSize}, .trigger = true});
    }
    // The fixed seed gives the same course on each run, so that timings can be compared.
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> along_x(0, extent_x_);
    std::uniform_real_distribution<float> along_z(0, extent_z_);
    std::uniform_real_distribution<float> heading(0, 2 * engine::kPi);
    movers_.reserve(movers);
    for (std::size_t i = 0; i < movers; ++i) {
      engine::SceneObject& o = world_.create_object("mover");
      // Braces evaluate their items from left to right, so x is drawn before z; with parentheses
      // the order would be open.
      const engine::Vec3 p{along_x(rng), 0, along_z(rng)};
      const float a = heading(rng);
      o.set_position(p);
      o.add<engine::Body>();
      o.add<engine::BoxCollider>(engine::BoxDef{.size = {kMoverSize, kMoverSize, kMoverSize}});
      ContactCounter& counter = o.add<ContactCounter>();
      movers_.push_back(
          {&o, &counter, p, {std::cos(a) * kStepDistance, 0, std::sin(a) * kStepDistance}});
    }
  }

  // Every mover a step further, turning back at the edges of the grid.
  void move() {
    for (Mover& m : movers_) {
      m.position += m.velocity;
      // Only the velocity turns; the position is not clamped. A mover at 320.1 with an x velocity
      // of 0.2 on an extent of 320 gets -0.2 and is at 319.9 after the next move.
      if (m.position.x < 0 || m.position.x > extent_x_) m.velocity.x = -m.velocity.x;
      if (m.position.z < 0 || m.position.z > extent_z_) m.velocity.z = -m.velocity.z;
      m.object->set_position(m.position);
    }
  }

  std::uint64_t enters() const {
    std::uint64_t sum = 0;
    for (const Mover& m : movers_)
      sum += m.counter->enters;
    return sum;
  }
  std::uint64_t exits() const {
    std::uint64_t sum = 0;
    for (const Mover& m : movers_)
      sum += m.counter->exits;
    return sum;
  }

  engine::World& world() { return world_; }

 private:
  engine::World world_;
  std::vector<Mover> movers_;
  float extent_x_ = 0;
  float extent_z_ = 0;
};

void BM_TriggerStep(benchmark::State& state) {
  const auto zones = static_cast<std::size_t>(state.range(0));
  const auto movers = static_cast<std::size_t>(state.range(1));
  Course course(zones, movers);
  engine::Physics& physics = course.world().physics();
  // Uses the same order as the timed loop: move first, so that the step tests the new positions.
  // One-off work of the early steps stays out of the time and the allocation count.
  for (int i = 0; i < kWarmUpSteps; ++i) {
    course.move();
    physics.step();
  }
  // Returning before the loop also avoids the averages below, which would divide by zero
  // iterations.
  if (physics.static_count() != zones || physics.mover_count() != movers) {
    state.SkipWithError("the physics world does not hold the colliders made");
    return;
  }
  // Taken after the warm-up, so that its enters and exits are left out of the averages.
  const std::uint64_t enters_before = course.enters();
  const std::uint64_t exits_before = course.exits();
  std::uint64_t contacts = 0;
  const bench::AllocationWindow allocs;
  for (auto _ : state) {
    course.move();
    physics.step();
    contacts += physics.contacts().size();
  }
  // Comes before the other counters are stored, so that allocations made by storing them are not
  // counted.
  allocs.finish(state, "allocs_per_step");
  const auto steps = static_cast<double>(state.iterations());
  state.counters["enters_per_step"] = static_cast<double>(course.enters() - enters_before) / steps;
  state.counters["exits_per_step"] = static_cast<double>(course.exits() - exits_before) / steps;
  state.counters["contacts"] = static_cast<double>(contacts) / steps;
  // Tests the total including the warm-up, so a run of few iterations does not fail merely because
  // no enter fell inside it.
  if (course.enters() == 0) state.SkipWithError("no mover ever entered a zone");
}
// The first four pairs vary the zones and the last two the movers. The spacing is fixed, so more
// zones mean a larger ground, not a denser one.
BENCHMARK(BM_TriggerStep)
    ->ArgNames({"zones", "movers"})
    ->Args({100, 100})
    ->Args({1'000, 100})
    ->Args({10'000, 100})
    ->Args({100'000, 100})
    ->Args({1'000, 10})
    ->Args({1'000, 1'000})
    ->Unit(benchmark::kMicrosecond);

// The movement alone, to be taken off the figures above.
void BM_MoveOnly(benchmark::State& state) {
  Course course(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  // The only physics step here; the loop then times set_position and the turning at the edges
  // without any detection.
  course.world().physics().step();
  const bench::AllocationWindow allocs;
  for (auto _ : state) {
    course.move();
  }
  allocs.finish(state, "allocs_per_step");
}
// Both pairs also occur in BM_TriggerStep, so each figure can be subtracted from its counterpart.
BENCHMARK(BM_MoveOnly)
    ->ArgNames({"zones", "movers"})
    ->Args({1'000, 100})
    ->Args({1'000, 1'000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
