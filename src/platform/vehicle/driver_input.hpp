#pragma once

#include <algorithm>
#include <cmath>

namespace vehicle {

// What a driver asks of the tractor for one physics step.
struct DriverInput {
  float throttle = 0;  // [0, 1]
  float brake = 0;     // [0, 1]
  float steer = 0;     // [-1, 1], + = right
};

// Input brought into its ranges; a NaN (a broken sensor or a division by zero upstream) counts
// as no input rather than poisoning the vehicle's state for good.
inline float clamp_input(float value, float low, float high) {
  if (std::isnan(value)) return 0;
  return std::clamp(value, low, high);
}

inline DriverInput clamped(DriverInput in) {
  return {.throttle = clamp_input(in.throttle, 0, 1),
          .brake = clamp_input(in.brake, 0, 1),
          .steer = clamp_input(in.steer, -1, 1)};
}

}  // namespace vehicle
