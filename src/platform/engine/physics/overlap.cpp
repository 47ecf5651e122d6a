#include "platform/engine/physics/overlap.hpp"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// Added to every |cos| between two box axes. When two edges are nearly parallel their cross
// product is nearly zero and both sides of the axis test are rounding noise; the bias keeps such
// an axis from reporting a false separation (the face axes decide those cases).
constexpr float kParallelBias = 1e-6f;

Vec3 abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A box reduced to what the tests need: unit axes in world space and non-negative half sizes.
struct Box {
  Vec3 center;
  Vec3 axis[3];
  float half[3];
};

Box box_of(const WorldShape& shape) {
  const Quat q = normalized(shape.rotation);
  const Vec3 h = abs(shape.half_extents);
  return {shape.center, {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()}, {h.x, h.y, h.z}};
}

// True when the shapes are apart along an axis: their centre distance on it exceeds the sum of
// their radii on it by more than the touch slack.
bool apart(float distance, float radii) {
  return std::fabs(distance) > radii * (1.0f + kTouchTolerance);
}

bool boxes_overlap(const Box& a, const Box& b) {
  // Everything in a's frame: r[i][j] is b's axis j along a's axis i.
  float r[3][3], abs_r[3][3], t[3];
  const Vec3 d = b.center - a.center;
  for (int i = 0; i < 3; ++i) {
    t[i] = dot(d, a.axis[i]);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = dot(a.axis[i], b.axis[j]);
      abs_r[i][j] = std::fabs(r[i][j]) + kParallelBias;
    }
  }
  // a's face normals.
  for (int i = 0; i < 3; ++i) {
    const float rb = b.half[0] * abs_r[i][0] + b.half[1] * abs_r[i][1] + b.half[2] * abs_r[i][2];
    if (apart(t[i], a.half[i] + rb)) return false;
  }
  // b's face normals.
  for (int j = 0; j < 3; ++j) {
    const float ra = a.half[0] * abs_r[0][j] + a.half[1] * abs_r[1][j] + a.half[2] * abs_r[2][j];
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (apart(dist, ra + b.half[j])) return false;
  }
  // Edge-edge axes a_i x b_j. With (i, i1, i2) a cyclic order, a_i x b_j in a's frame has the
  // components 0, -r[i2][j], r[i1][j] on axes i, i1, i2.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a.half[i1] * abs_r[i2][j] + a.half[i2] * abs_r[i1][j];
      const float rb = b.half[j1] * abs_r[i][j2] + b.half[j2] * abs_r[i][j1];
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (apart(dist, ra + rb)) return false;
    }
  }
  return true;
}

bool box_sphere_overlap(const Box& box, Vec3 center, float radius) {
  // Distance from the sphere's centre to the closest point of the box, in the box's frame.
  const Vec3 d = center - box.center;
  float gap_sq = 0;
  float largest_half = 0;
  for (int i = 0; i < 3; ++i) {
    const float local = dot(d, box.axis[i]);
    const float outside = std::fabs(local) - box.half[i];
    if (outside > 0) gap_sq += outside * outside;
    largest_half = std::max(largest_half, box.half[i]);
  }
  const float reach = radius + kTouchTolerance * (radius + largest_half);
  return gap_sq <= reach * reach;
}

bool spheres_overlap(Vec3 a, float ra, Vec3 b, float rb) {
  const Vec3 d = b - a;
  const float reach = (ra + rb) * (1.0f + kTouchTolerance);
  return dot(d, d) <= reach * reach;
}

}  // namespace

Aabb bounds(const WorldShape& shape) {
  Vec3 extent;
  if (shape.kind == WorldShape::Kind::Sphere) {
    const float r = std::fabs(shape.radius);
    extent = {r, r, r};
  } else {
    // Each world axis sees the sum of the box's half sizes projected onto it.
    const Box box = box_of(shape);
    extent = abs(box.axis[0]) * box.half[0] + abs(box.axis[1]) * box.half[1] +
             abs(box.axis[2]) * box.half[2];
  }
  extent = extent * (1.0f + kTouchTolerance);
  return {shape.center - extent, shape.center + extent};
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
  using Kind = WorldShape::Kind;
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) {
    return spheres_overlap(a.center, std::fabs(a.radius), b.center, std::fabs(b.radius));
  }
  if (a.kind == Kind::Sphere) return box_sphere_overlap(box_of(b), a.center, std::fabs(a.radius));
  if (b.kind == Kind::Sphere) return box_sphere_overlap(box_of(a), b.center, std::fabs(b.radius));
  return boxes_overlap(box_of(a), box_of(b));
}

}  // namespace engine::physics
