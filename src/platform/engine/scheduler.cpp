#include "platform/engine/scheduler.hpp"

#include <algorithm>
#include <string>

#include "platform/engine/log.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/world.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  failed = true;
  Log::failure("routine");
}

Scheduler::~Scheduler() {
  for (auto& r : routines_) {
    if (!r.dead && r.handle) r.handle.destroy();
  }
}

bool Scheduler::later(const Invocation& a, const Invocation& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.seq > b.seq;
}

Behaviour* Scheduler::live_owner(Id id) const {
  auto* b = static_cast<Behaviour*>(world_.resolve_component(id));
  if (!b || b->destroyed()) return nullptr;
  return b;
}

void Scheduler::schedule(Behaviour& owner, const char* name, float delay, void (Behaviour::*op)()) {
  // A negative delay counts as none: a due time in the past would put a new invocation ahead of
  // older ones that are due, and the invocation step, which stops at the first new one, would
  // hold them back a frame.
  const double wait = delay > 0 ? static_cast<double>(delay) : 0.0;
  invocations_.push_back({world_.time().time_precise() + wait, next_seq_++, owner.id(), name, op});
  std::push_heap(invocations_.begin(), invocations_.end(), later);
}

void Scheduler::run_due_invocations() {
  const double now = world_.time().time_precise();
  const std::uint64_t first_new = next_seq_;
  while (!invocations_.empty()) {
    const Invocation top = invocations_.front();
    if (top.due > now || top.seq >= first_new) break;
    std::pop_heap(invocations_.begin(), invocations_.end(), later);
    invocations_.pop_back();
    Behaviour* owner = live_owner(top.owner);
    if (!owner) continue;
    try {
      (owner->*top.op)();
    } catch (...) {
      Log::failure(std::string("invocation ") + top.name);
    }
  }
}

void Scheduler::start(Behaviour& owner, Routine::Handle routine) {
  if (!routine) return;
  if (owner.destroyed() || !owner.object().active_in_scene()) {
    // A routine can only run on a live behaviour of an active object.
    routine.destroy();
    return;
  }
  routines_.push_back({routine, owner.id(), &owner});
  ++owner.routine_count_;
  resume(routines_.size() - 1, world_.time().time_precise(), world_.time().frame_count());
}

void Scheduler::resume(std::size_t index, double now, unsigned long long frame) {
  routines_[index].running = true;
  const Routine::Handle h = routines_[index].handle;
  h.resume();
  // The vector may have grown during the resume; index stays valid, references do not.
  RoutineEntry& entry = routines_[index];
  entry.running = false;
  Routine::promise_type& p = h.promise();
  if (!entry.dead && !p.failed && !h.done()) [[likely]] {
    p.arm(now, frame);
    return;
  }
  finish(index);
}

void Scheduler::finish(std::size_t index) {
  RoutineEntry& entry = routines_[index];
  if (entry.dead) {
    // Ended while it ran (it deactivated or destroyed its owner, or stopped itself).
    entry.handle.destroy();
    entry.handle = {};
  } else {
    kill(index);  // it returned, or it threw
  }
}

void Scheduler::kill(std::size_t index) {
  RoutineEntry& entry = routines_[index];
  if (entry.dead) return;
  entry.dead = true;
  routines_dirty_ = true;
  --entry.owner_ptr->routine_count_;  // still alive: an owner's routines end before it goes
  if (entry.running) return;          // finish() destroys it once it has suspended
  entry.handle.destroy();
  entry.handle = {};
}

void Scheduler::resume_due_routines() {
  const double now = world_.time().time_precise();
  const auto frame = world_.time().frame_count();
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RoutineEntry& entry = routines_[i];
    // No look at the owner: its routines end when it is deactivated or destroyed, so a live
    // routine's owner is live and active.
    if (entry.dead || entry.running) continue;
    if (entry.handle.promise().due(now, frame)) resume(i, now, frame);
  }
  if (routines_dirty_) {
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead && !r.handle; });
    routines_dirty_ = false;
  }
}

void Scheduler::end_routines_of(Behaviour& owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i].dead && routines_[i].owner == owner.id()) kill(i);
  }
  owner.routine_count_ = 0;
}

void Scheduler::drop_dead() {
  std::erase_if(invocations_, [this](const Invocation& inv) { return !live_owner(inv.owner); });
  std::make_heap(invocations_.begin(), invocations_.end(), later);
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    if (!routines_[i].dead && !live_owner(routines_[i].owner)) kill(i);
  }
}

std::vector<std::string_view> Scheduler::pending_invocation_names(Id owner) const {
  std::vector<Invocation> sorted = invocations_;
  std::sort(sorted.begin(), sorted.end(),
            [](const Invocation& a, const Invocation& b) { return later(b, a); });
  std::vector<std::string_view> names;
  for (const auto& inv : sorted) {
    if (!owner || inv.owner == owner) names.emplace_back(inv.name);
  }
  return names;
}

std::size_t Scheduler::routine_count() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const RoutineEntry& r) { return !r.dead; }));
}

void Scheduler::reserve(std::size_t invocations, std::size_t routines) {
  invocations_.reserve(invocations);
  routines_.reserve(routines);
}

}  // namespace engine
