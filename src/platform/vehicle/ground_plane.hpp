#pragma once

#include <cmath>

#include "platform/engine/math.hpp"

namespace vehicle {

// The vehicles live on the ground plane: only their yaw and their x, z position change.

// Yaw in degrees of a direction on the ground, in (-180, 180]; 0 is +Z, 90 is +X.
inline float yaw_of(engine::Vec3 direction) {
  return std::atan2(direction.x, direction.z) * engine::kRadToDeg;
}

// The unit direction on the ground for a yaw in degrees.
inline engine::Vec3 direction_of(float yaw_degrees) {
  const float r = yaw_degrees * engine::kDegToRad;
  return {std::sin(r), 0, std::cos(r)};
}

// The direction projected onto the ground and normalised; zero when it points straight up or down.
inline engine::Vec3 flattened(engine::Vec3 direction) {
  return engine::normalized(engine::Vec3{direction.x, 0, direction.z});
}

}  // namespace vehicle
