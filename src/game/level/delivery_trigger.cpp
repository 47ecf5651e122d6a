/*
 * Runs a goal zone from set-up to completion. wake() finds the vehicle and the General,
 * first_frame() shows the before object, and on_trigger_stay() swaps the objects and completes the
 * level. The virtual accessors supply the objects and the flag, so one body serves the subclasses.
 */
#include "game/level/delivery_trigger.hpp"

#include "game/level/general.hpp"
#include "platform/engine/collider.hpp"
#include "platform/engine/world.hpp"

namespace game {

void DeliveryTrigger::wake() {
  PlayerVehicle = world().find_with_tag("Player");
  general = world().find_object_of_type<General>();
}

void DeliveryTrigger::first_frame() {
  // After first, then before: a scene that gives both fields one object starts with it shown.
  set_active(after(), false, "after object");
  set_active(before(), true, "before object");
  flag() = false;
  set_active(MainCamera, true, "MainCamera");
  set_active(SecondryCamera, false, "SecondryCamera");
}

void DeliveryTrigger::on_trigger_stay(engine::Collider& Tractor) {
  if (!Tractor.object().compare_tag(tag_)) return;
  flag() = true;
  if (auto* marker = missing_.need_ptr(object().get<engine::MeshRenderer>(), "zone marker")) {
    marker->enabled = false;
  }
  set_active(after(), true, "after object");
  set_active(before(), false, "before object");
  if (General* g = missing_.need(general, "General")) g->Mission_Complete();
}

void DeliveryTrigger::on_trigger_exit(engine::Collider& Tractor) {
  // Leaving clears only the flag; the swapped objects and the hidden marker stay as they are.
  if (Tractor.object().compare_tag(tag_)) flag() = false;
}

// When need() yields null, nothing is switched.
void DeliveryTrigger::set_active(const engine::ObjectRef& ref, bool active, const char* field) {
  if (engine::SceneObject* o = missing_.need(ref, field)) o->set_active(active);
}

}  // namespace game
