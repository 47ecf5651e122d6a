#pragma once

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/vehicle/driver_input.hpp"
#include "platform/vehicle/mobile_controls.hpp"

namespace vehicle {

// A kinematic tractor on the ground plane: a bicycle model driven by throttle, brake and steer.
// It moves only in physics steps, so it stands still while the game is paused, and it moves only
// through its inputs. Its object carries the body, the solid collider and the tag "Player".
class Tractor : public engine::Behaviour {
 public:
  float top_speed = 12;        // m/s
  float reverse_speed = 4;     // m/s, the lowest speed is -reverse_speed
  float acceleration = 4;      // m/s^2 at full throttle
  float braking = 8;           // m/s^2 at full brake
  float drag = 0.1f;           // 1/s, proportional to speed
  float wheelbase = 2.5f;      // m
  float max_steer_angle = 35;  // degrees
  float steer_rate = 120;      // degrees per second the front wheels turn

  // When present, read on every step; otherwise the input last given to set_input is used.
  engine::Handle<MobileControls> controls;

  void set_input(DriverInput input) { input_ = input; }

  float speed() const { return speed_; }
  // Degrees of the front wheels, + = right.
  float steering_angle() const { return steering_angle_; }
  // Yaw in degrees, in (-180, 180]: 0 faces +Z, 90 faces +X.
  float heading() const;

  void physics_step(float dt) override;

 private:
  DriverInput current_input();
  float next_speed(DriverInput in, float dt) const;
  float next_steering_angle(DriverInput in, float dt) const;
  void move(float dt);

  DriverInput input_;
  float speed_ = 0;
  float steering_angle_ = 0;
  bool reported_lost_controls_ = false;
};

}  // namespace vehicle
