#pragma once

#include "platform/engine/component.hpp"

namespace engine {

// A perspective camera. It draws nothing here; its object is switched on and off to pick a view.
class Camera : public Component {
 public:
  float field_of_view = 60;  // vertical, degrees
  float near_plane = 0.3f;
  float far_plane = 1000;
  bool enabled = true;
};

}  // namespace engine
