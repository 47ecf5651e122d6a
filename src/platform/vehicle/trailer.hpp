#pragma once

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"
#include "platform/vehicle/tractor.hpp"

namespace vehicle {

// A trailer towed by a tractor: its centre is dragged along behind the tractor's hitch point at a
// fixed distance, so on a turn it cuts inside the tractor's path. It lives on its own root object
// (tag "Trailer", with a body and a collider) and stays on the ground plane at its own height.
class Trailer : public engine::Behaviour {
 public:
  engine::Handle<Tractor> tractor;
  float hitch_offset = 2.5f;  // m behind the tractor's centre
  float length = 3;           // m from the hitch point to the trailer's centre

  // Hitches to `t` and places the trailer straight behind it at once.
  void hitch_to(Tractor& t);
  // Where the hitch point of the tractor is now; the trailer's own position when unhitched.
  engine::Vec3 hitch_point() const;

  void physics_step(float dt) override;
  void every_frame() override;

 private:
  void follow();
  void remember(engine::Vec3 hitch);
  engine::Vec3 old_direction(const engine::SceneObject& tractor_object) const;

  bool placed_ = false;  // the last_ fields hold the last follow
  engine::Vec3 last_hitch_;
  engine::Vec3 last_centre_;
  float last_length_ = 0;
  bool reported_no_tractor_ = false;
};

}  // namespace vehicle
