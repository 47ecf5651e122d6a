#include "platform/vehicle/tractor.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.hpp"
#include "platform/engine/math.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/vehicle/ground_plane.hpp"

namespace vehicle {

float Tractor::heading() const {
  return yaw_of(object().forward());
}

void Tractor::physics_step(float dt) {
  if (!(dt > 0)) return;
  const DriverInput in = clamped(current_input());
  speed_ = next_speed(in, dt);
  steering_angle_ = next_steering_angle(in, dt);
  move(dt);
}

DriverInput Tractor::current_input() {
  if (MobileControls* c = controls.get()) return c->read();
  // A handle that was set but whose controls are gone: say so once, then drive on set_input.
  if (controls.id() && !reported_lost_controls_) {
    reported_lost_controls_ = true;
    engine::Log::warning("tractor \"" + object().name() +
                         "\": its mobile controls are gone; using the last set input");
  }
  return input_;
}

float Tractor::next_speed(DriverInput in, float dt) const {
  float v = speed_ + (in.throttle * acceleration - drag * speed_) * dt;
  // The brake works against the motion and stops at standstill: it never reverses by itself.
  const float brake = in.brake * braking * dt;
  if (v > 0) {
    v = std::max(0.0f, v - brake);
  } else if (v < 0) {
    v = std::min(0.0f, v + brake);
  }
  // min then max rather than std::clamp: a mistuned pair of limits must not be undefined.
  return std::max(std::min(v, top_speed), -reverse_speed);
}

float Tractor::next_steering_angle(DriverInput in, float dt) const {
  // The wheels turn at a limited rate, so on/off steering buttons still steer smoothly.
  const float target = in.steer * max_steer_angle;
  const float step = std::max(0.0f, steer_rate * dt);
  return steering_angle_ + std::clamp(target - steering_angle_, -step, step);
}

void Tractor::move(float dt) {
  if (speed_ == 0) return;
  engine::SceneObject& o = object();
  const float start = heading();
  const float yaw_rate =
      wheelbase > 0 ? speed_ / wheelbase * std::tan(steering_angle_ * engine::kDegToRad) : 0;
  const float turn = yaw_rate * engine::kRadToDeg * dt;
  // Advancing along the mid-step heading keeps a steady turn on its circle.
  o.set_position(o.position() + direction_of(start + turn / 2) * (speed_ * dt));
  o.set_rotation(engine::Quat::euler(0, start + turn, 0));
}

}  // namespace vehicle
