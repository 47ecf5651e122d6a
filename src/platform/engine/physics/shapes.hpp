#pragma once

#include "platform/engine/math.hpp"

namespace engine::physics {

// Slack, relative to the size of the shapes involved, within which shapes count as touching.
// Float rounding in rotations puts exactly touching shapes a few ulps apart; triggers must not
// flicker on that, so a gap this small still counts as contact.
inline constexpr float kTouchTolerance = 1e-5f;

// An axis-aligned box in world space; min <= max on every axis for a non-empty box.
struct Aabb {
  Vec3 min, max;
};

// Touching counts as overlapping: a shared face, edge or corner is contact.
inline bool overlaps(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// A collider in world space. Sizes are taken as magnitudes, so a mirrored (negatively scaled)
// box or sphere occupies the same space as its unmirrored twin. The rotation need not be unit
// length; it is normalised before use.
struct WorldShape {
  enum class Kind { Box, Sphere } kind = Kind::Box;
  Vec3 center;        // world centre
  Quat rotation;      // box orientation (ignored for spheres)
  Vec3 half_extents;  // box half sizes, already scaled
  float radius = 0;   // sphere radius, already scaled
};

}  // namespace engine::physics
