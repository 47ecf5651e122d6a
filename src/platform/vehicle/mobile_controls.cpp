/*
 * Turns the stored button, wheel and mode state, plus the device's live tilt, into a DriverInput
 * computed afresh on each read(), so a mode change shows in the very next one.
 */
#include "platform/vehicle/mobile_controls.hpp"

#include <string>

#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace vehicle {

void MobileControls::select_mode(int mode) {
  if (mode == kButtons || mode == kTilt || mode == kSteeringWheel) {
    mode_ = mode;
    return;
  }
  if (rejected_modes_.insert(mode).second) {
    engine::Log::warning("mobile controls: no control mode " + std::to_string(mode) +
                         "; keeping mode " + std::to_string(mode_));
  }
}

DriverInput MobileControls::read() const {
  DriverInput in{.throttle = gas_ ? 1.0f : 0.0f, .brake = brake_ ? 1.0f : 0.0f};
  switch (mode_) {
    case kTilt:
      in.steer = tilt_steer();
      break;
    case kSteeringWheel:
      in.steer = wheel_steer();
      break;
    // select_mode() stores only the three known modes, so this is kButtons.
    default:
      in.steer = button_steer();
      break;
  }
  return in;
}

float MobileControls::button_steer() const {
  // Both held cancel out, as two thumbs pressing against each other would.
  return (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
}

float MobileControls::tilt_steer() const {
  // Written as a negated test so that a NaN setting, like zero or a negative one, gives no steer.
  if (!(tilt_for_full_steer > 0)) return 0;
  return clamp_input(world().input().tilt().x / tilt_for_full_steer, -1, 1);
}

float MobileControls::wheel_steer() const {
  if (!(max_wheel_angle > 0)) return 0;
  // With the limit at 90, a wheel at 45 gives 0.5 and one at 120 gives 1.
  return clamp_input(wheel_angle_ / max_wheel_angle, -1, 1);
}

}  // namespace vehicle
