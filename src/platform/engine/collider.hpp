#pragma once

#include <cstdint>

#include "platform/engine/component.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/physics/shapes.hpp"

namespace engine {

// Marks an object (and everything beneath it) as moving: its colliders are tested against the
// static zones on every physics step. Colliders without a body above them are static zones.
class Body : public Component {};

struct BoxDef {
  Vec3 center;
  Vec3 size = Vec3::one();
  bool trigger = false;
};

struct SphereDef {
  Vec3 center;
  float radius = 0.5f;
  bool trigger = false;
};

// A collider in its object's local space: an oriented box or a sphere, solid or trigger.
class Collider : public Component {
 public:
  bool is_trigger() const { return trigger_; }
  // The shape in world space, from the object's current placement.
  virtual physics::WorldShape world_shape() const = 0;

 protected:
  explicit Collider(bool trigger) : trigger_(trigger) {}

 private:
  friend class Physics;
  bool trigger_;
  std::uint32_t slot_ = 0;  // the physics world's id for this collider, 0 = not registered
  bool moving_ = false;
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(BoxDef def = {})
      : Collider(def.trigger), center(def.center), size(def.size) {}
  physics::WorldShape world_shape() const override;
  Vec3 center;
  Vec3 size;
};

class SphereCollider : public Collider {
 public:
  explicit SphereCollider(SphereDef def = {})
      : Collider(def.trigger), center(def.center), radius(def.radius) {}
  physics::WorldShape world_shape() const override;
  Vec3 center;
  float radius;
};

}  // namespace engine
