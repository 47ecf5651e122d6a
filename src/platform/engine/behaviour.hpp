#pragma once

#include <string_view>
#include <type_traits>

#include "platform/engine/component.hpp"
#include "platform/engine/routine.hpp"

namespace engine {

class Collider;
class Time;

// A component with game logic. The engine calls the hooks below at fixed moments of a frame; a
// behaviour overrides only the hooks it needs (the engine registers only those for its passes).
class Behaviour : public Component {
 public:
  // Runs `op` once, `delay` seconds of game time from now, in the frame's invocation step.
  // The name is kept for logs and tests; it must be a string literal (it is not copied).
  template <class T>
  void invoke(const char* name, float delay, void (T::*op)()) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    schedule_invocation(name, delay, static_cast<void (Behaviour::*)()>(op));
  }
  // Runs the routine at once up to its first wait; the engine resumes it from then on.
  void start_routine(Routine routine);
  // Ends every routine of this behaviour (works from inside one of them).
  void stop_all_routines();

  bool woken() const { return woken_; }
  bool started() const { return started_; }
  // Alive, woken and on an object active in the scene: the engine calls it.
  bool runnable() const { return runnable_; }

  Time& time() const;

  // Hooks, called by the engine (public so that the engine's pass registration can see which
  // ones a class overrides).
  virtual void wake() {}
  virtual void on_enable() {}
  virtual void on_disable() {}
  virtual void first_frame() {}
  virtual void every_frame() {}
  virtual void after_frame() {}
  // Once per fixed physics step, before trigger contacts are computed.
  virtual void physics_step(float /*dt*/) {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_destroy() {}

 private:
  friend class World;
  friend class SceneObject;
  friend class Scheduler;

  void schedule_invocation(const char* name, float delay, void (Behaviour::*op)());

  // Which passes the concrete class takes part in, filled in by SceneObject::add.
  struct Passes {
    bool every_frame = false;
    bool after_frame = false;
    bool physics_step = false;
  };
  Passes passes_;
  bool woken_ = false;
  bool started_ = false;
  bool enabled_state_ = false;  // the last enable/disable call made
  bool runnable_ = false;
  int routine_count_ = 0;
};

// Whether a behaviour class overrides a hook: the member pointer type names the class that declared
// the function, so an inherited default still has Behaviour's type.
template <class T>
constexpr bool kOverridesEveryFrame =
    !std::is_same_v<decltype(&T::every_frame), decltype(&Behaviour::every_frame)>;
template <class T>
constexpr bool kOverridesAfterFrame =
    !std::is_same_v<decltype(&T::after_frame), decltype(&Behaviour::after_frame)>;
template <class T>
constexpr bool kOverridesPhysicsStep =
    !std::is_same_v<decltype(&T::physics_step), decltype(&Behaviour::physics_step)>;

}  // namespace engine
