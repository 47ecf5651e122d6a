#include "platform/engine/collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.hpp"

namespace engine {
namespace {

Vec3 abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

physics::WorldShape BoxCollider::world_shape() const {
  const SceneObject& o = object();
  physics::WorldShape s;
  s.kind = physics::WorldShape::Kind::Box;
  s.center = o.transform_point(center);
  s.rotation = o.rotation();
  s.half_extents = scale(abs(o.lossy_scale()), size) * 0.5f;
  return s;
}

physics::WorldShape SphereCollider::world_shape() const {
  const SceneObject& o = object();
  const Vec3 sc = abs(o.lossy_scale());
  physics::WorldShape s;
  s.kind = physics::WorldShape::Kind::Sphere;
  s.center = o.transform_point(center);
  s.radius = radius * std::max({sc.x, sc.y, sc.z});
  return s;
}

}  // namespace engine
