#pragma once

#include <set>

#include "platform/engine/behaviour.hpp"
#include "platform/vehicle/driver_input.hpp"

namespace vehicle {

// The on-screen driving controls. Three ways of steering share one pair of pedal buttons: steering
// buttons, tilting the device, or a steering wheel. The state is plain data that the UI, the
// autopilot or a test sets; the tractor reads it through read().
class MobileControls : public engine::Behaviour {
 public:
  static constexpr int kButtons = 0;
  static constexpr int kTilt = 1;
  static constexpr int kSteeringWheel = 2;

  // Tilt along x that gives full steer, in the device's acceleration units.
  float tilt_for_full_steer = 0.5f;
  // Wheel angle in degrees that gives full steer.
  float max_wheel_angle = 90;

  // Takes effect at once, whether or not the object is active: the settings menu chooses the mode
  // while the controls are hidden. Values other than the three modes are ignored.
  void select_mode(int mode);
  int mode() const { return mode_; }

  void set_gas(bool held) { gas_ = held; }
  void set_brake(bool held) { brake_ = held; }
  void set_left(bool held) { left_ = held; }
  void set_right(bool held) { right_ = held; }
  // Degrees, + = turned clockwise (right).
  void set_wheel_angle(float degrees) { wheel_angle_ = degrees; }

  bool gas() const { return gas_; }
  bool brake() const { return brake_; }
  bool left() const { return left_; }
  bool right() const { return right_; }
  float wheel_angle() const { return wheel_angle_; }

  // The driver's input now, steered according to the mode.
  DriverInput read() const;

 private:
  float button_steer() const;
  float tilt_steer() const;
  float wheel_steer() const;

  // No start-up hook touches this: a mode chosen before the controls woke must survive.
  int mode_ = kButtons;
  bool gas_ = false;
  bool brake_ = false;
  bool left_ = false;
  bool right_ = false;
  float wheel_angle_ = 0;
  std::set<int> rejected_modes_;  // each bad value is reported once, not on every call
};

}  // namespace vehicle
