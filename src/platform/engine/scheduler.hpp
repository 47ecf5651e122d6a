#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/routine.hpp"

namespace engine {

class World;

// Delayed named invocations and resumable routines. Both count game time, both resolve their
// owner when they come due and die with it: a destroyed behaviour's pending work never runs.
class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void schedule(Behaviour& owner, const char* name, float delay, void (Behaviour::*op)());
  // Frame step 7: invocations that have come due, by due time, then by scheduling order.
  // One scheduled during this step runs at the earliest in the next frame.
  void run_due_invocations();

  // Runs the routine at once up to its first wait.
  void start(Behaviour& owner, Routine::Handle routine);
  // Frame step 8: routines whose wait is over resume.
  void resume_due_routines();
  // Ends the owner's routines for good (deactivation, destruction, stop_all_routines).
  void end_routines_of(Behaviour& owner);
  // Forgets work whose owner is gone (called at scene loads, so nothing lingers).
  void drop_dead();

  std::size_t pending_invocations() const { return invocations_.size(); }
  // The names of the pending invocations of one behaviour (or all, for an empty id), due order.
  std::vector<std::string_view> pending_invocation_names(Id owner = {}) const;
  std::size_t routine_count() const;
  void reserve(std::size_t invocations, std::size_t routines);

 private:
  struct Invocation {
    double due;
    std::uint64_t seq;
    Id owner;
    const char* name;
    void (Behaviour::*op)();
  };
  struct RoutineEntry {
    Routine::Handle handle;
    Id owner;
    Behaviour* owner_ptr;  // valid while the entry lives: see kill()
    bool dead = false;
    bool running = false;
  };
  Behaviour* live_owner(Id id) const;
  void resume(std::size_t index, double now, unsigned long long frame);
  void finish(std::size_t index);
  void kill(std::size_t index);
  static bool later(const Invocation& a, const Invocation& b);

  World& world_;
  std::vector<Invocation> invocations_;  // a min-heap on (due, seq)
  std::uint64_t next_seq_ = 0;
  std::vector<RoutineEntry> routines_;
  bool routines_dirty_ = false;
};

}  // namespace engine
