#include "platform/vehicle/trailer.hpp"

#include "platform/engine/log.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/vehicle/ground_plane.hpp"

namespace vehicle {

namespace {

// Hitch point of a tractor's object, at the height `y`.
engine::Vec3 hitch_of(const engine::SceneObject& tractor_object, float offset, float y) {
  engine::Vec3 p = tractor_object.position() - flattened(tractor_object.forward()) * offset;
  p.y = y;
  return p;
}

}  // namespace

void Trailer::hitch_to(Tractor& t) {
  tractor = t;
  reported_no_tractor_ = false;
  engine::SceneObject& self = object();
  const engine::SceneObject& pulling = t.object();
  const engine::Vec3 ahead = flattened(pulling.forward());
  const engine::Vec3 hitch = hitch_of(pulling, hitch_offset, self.position().y);
  self.set_position(hitch - ahead * length);
  self.set_rotation(engine::Quat::look_rotation(ahead));
  remember(hitch);
}

engine::Vec3 Trailer::hitch_point() const {
  const Tractor* t = tractor.get();
  if (!t) return object().position();
  return hitch_of(t->object(), hitch_offset, object().position().y);
}

// Physics steps run in scene order, so the tractor may move before or after this trailer. Following
// the tractor's current placement, and following it again once the frame's steps are done, leaves
// the trailer in the same place at the end of a frame whatever the order: the follow is a
// projection, so applying it again to an unchanged hitch point changes nothing.
void Trailer::physics_step(float /*dt*/) {
  follow();
}
void Trailer::every_frame() {
  follow();
}

void Trailer::follow() {
  const Tractor* t = tractor.get();
  if (!t) {
    if (tractor.id() && !reported_no_tractor_) {
      reported_no_tractor_ = true;
      engine::Log::info("trailer \"" + object().name() + "\": its tractor is gone; it stays put");
    }
    return;
  }
  engine::SceneObject& self = object();
  const engine::Vec3 centre = self.position();
  const engine::Vec3 hitch = hitch_of(t->object(), hitch_offset, centre.y);
  // Nothing moved since the last follow: skip it, so that rounding cannot make a parked trailer
  // creep over thousands of paused frames.
  if (placed_ && hitch == last_hitch_ && centre == last_centre_ && length == last_length_) return;
  engine::Vec3 d = engine::normalized(hitch - centre);
  if (d == engine::Vec3::zero()) d = old_direction(t->object());
  self.set_position(hitch - d * length);
  self.set_rotation(engine::Quat::look_rotation(d));
  remember(hitch);
}

void Trailer::remember(engine::Vec3 hitch) {
  placed_ = true;
  last_hitch_ = hitch;
  last_centre_ = object().position();
  last_length_ = length;
}

// The way the trailer faced before, for when its centre sits on the hitch point and gives none.
engine::Vec3 Trailer::old_direction(const engine::SceneObject& tractor_object) const {
  engine::Vec3 d = flattened(object().forward());
  if (d == engine::Vec3::zero()) d = flattened(tractor_object.forward());
  if (d == engine::Vec3::zero()) d = engine::Vec3::forward();
  return d;
}

}  // namespace vehicle
