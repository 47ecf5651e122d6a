#include "game/level/general.hpp"
#include "platform/engine/world.hpp"

namespace game {

engine::ObjectRef General::current_checkpoint() const {
  if (currentCheckPointIndex < 0 ||
      currentCheckPointIndex >= static_cast<int>(checkPoints.size())) {
    return {};
  }
  return checkPoints[static_cast<std::size_t>(currentCheckPointIndex)];
}

void General::EnableNextCheckPoint() {
  // The index never leaves the route: at its last entry the route is done and stays there.
  const int last = static_cast<int>(checkPoints.size()) - 1;
  while (currentCheckPointIndex < last) {
    ++currentCheckPointIndex;
    if (engine::SceneObject* next = current_checkpoint().get()) {
      next->set_active(true);
      return;
    }
    missing_.report("checkPoints entry");  // an absent entry is skipped
  }
}

void General::LoadNewCheckPoints(const std::vector<engine::ObjectRef>& points) {
  checkPoints = points;
  currentCheckPointIndex = 0;
}

void General::after_frame() {
  engine::SceneObject* target = current_checkpoint().get();
  if (!target) return;  // no valid target: the arrow keeps its heading
  engine::SceneObject* a = missing_.need(arrow, "arrow");
  if (!a) return;
  const engine::Vec3 d = target->position() - a->position();
  const engine::Quat look = engine::Quat::look_rotation(d, engine::Vec3::up());
  const float t = world().time().delta_time() * 5000.0f;
  a->set_rotation(engine::slerp(object().rotation(), look, t));
}

}  // namespace game
