#include "platform/engine/behaviour.hpp"

#include "platform/engine/scene_object.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/world.hpp"

namespace engine {

World& Component::world() const {
  return object_->world();
}

void Behaviour::start_routine(Routine routine) {
  world().scheduler().start(*this, routine.release());
}

void Behaviour::stop_all_routines() {
  if (routine_count_ > 0) world().scheduler().end_routines_of(*this);
}

Time& Behaviour::time() const {
  return world().time();
}

void Behaviour::schedule_invocation(const char* name, float delay, void (Behaviour::*op)()) {
  if (destroyed()) return;
  world().scheduler().schedule(*this, name, delay, op);
}

namespace detail {

SceneObject* resolve_object(Id id) {
  const World* w = World::current();
  return w ? w->resolve_object(id) : nullptr;
}

Component* resolve_component(Id id) {
  const World* w = World::current();
  return w ? w->resolve_component(id) : nullptr;
}

Id id_of(const SceneObject& object) {
  return object.id();
}
Id id_of(const Component& component) {
  return component.id();
}

}  // namespace detail
}  // namespace engine
