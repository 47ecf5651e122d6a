/*
 * When a collider tagged Player enters, the General is asked to enable the next checkpoint, and
 * then this one is hidden.
 */
#include "game/level/checkpoints_script.hpp"

#include "game/level/general.hpp"
#include "platform/engine/collider.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/scene_object.hpp"

namespace game {

void CheckPointsScript::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag("Player")) return;
  if (General* general = General::Instance.get()) {
    general->EnableNextCheckPoint();
  } else {
    engine::Log::warning("CheckPointsScript: no level controller; the route does not advance");
  }
  // Runs after both branches, so the checkpoint disappears even without a General.
  object().set_active(false);
}

}  // namespace game
