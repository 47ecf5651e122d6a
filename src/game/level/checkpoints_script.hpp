#pragma once

#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"

namespace game {

// On each checkpoint of the route: the tractor entering it advances the route and hides it.
class CheckPointsScript : public engine::Behaviour {
 public:
  void on_trigger_enter(engine::Collider& other) override;
};

// The guide arrow's own behaviour carries no turning logic: the level controller turns it.
class ArrowScript : public engine::Behaviour {
 public:
  std::vector<engine::ObjectRef> checkPoints;
};

}  // namespace game
