/*
 * Checks the overlap tests between axis-aligned boxes, turned boxes and spheres, and the bounds
 * computed around those shapes. One table of shape pairs serves two tests: one for the exact
 * verdict, in both orders and after moving the pair, and one for the verdict on their bounds.
 * Random tests then check results against simpler ones: box against box through a lattice of
 * points, and bounds through the eight corners. Touching counts as overlapping throughout, so many
 * cases sit right at the limit.
 */
#include "platform/engine/physics/overlap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine::physics {
namespace {

// Half the diagonal of a face of the kUnit cube, and so how far that cube reaches along x and z
// once turned by kTurnedY.
constexpr float kSqrt2 = 1.41421356f;

WorldShape box(Vec3 center, Vec3 half, Quat rotation = Quat::identity()) {
  return {WorldShape::Kind::Box, center, rotation, half, 0};
}

// Rotation and half extents are filled with neutral values, as only the centre and radius matter
// for a sphere.
WorldShape sphere(Vec3 center, float radius) {
  return {WorldShape::Kind::Sphere, center, Quat::identity(), {}, radius};
}

const Vec3 kUnit{1, 1, 1};
const Quat kTurnedY = Quat::euler(0, 45, 0);  // a cube seen from above becomes a diamond
// Points the same way as kTurnedY but has length 3. The cases using it expect the same results as
// for the unit rotation, so its length must not scale the shape.
const Quat kTurnedYTripled{0, 3 * kTurnedY.y, 0, 3 * kTurnedY.w};

// The same scene seen from elsewhere: a verdict must not depend on where the shapes are.
WorldShape moved(WorldShape s) {
  // Turns by angles that are not multiples of 90, so shapes that were lined up with the axes no
  // longer are. Both shapes of a pair must go through this function to keep their relative
  // placement.
  const Quat r = Quat::euler(17, -33, 71);
  s.center = r * s.center + Vec3{-7, 3, 9};
  // Multiplying from the left applies the scene's turn after the shape's own.
  s.rotation = r * s.rotation;
  return s;
}

TEST(AabbOverlap, TouchingCountsAndGapsDoNot) {
  const Aabb a{{-1, -1, -1}, {1, 1, 1}};
  struct Case {
    const char* name;
    Aabb b;
    bool overlap;
  };
  // The limit is inclusive: a face at x = 1 meets one at x = 1, while 1.001 is already a gap. A
  // gap on a single axis is enough to separate the boxes.
  const Case cases[] = {
      {"identical", a, true},
      {"nested", {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, true},
      {"shared face", {{1, -1, -1}, {3, 1, 1}}, true},
      {"shared corner", {{1, 1, 1}, {2, 2, 2}}, true},
      {"shared corner below zero", {{-3, -3, -3}, {-1, -1, -1}}, true},
      {"point on a face", {{1, 0, 0}, {1, 0, 0}}, true},
      {"apart along x", {{1.001f, -1, -1}, {3, 1, 1}}, false},
      {"apart along y only", {{-1, -3, -1}, {1, -1.001f, 1}}, false},
      {"apart along z only", {{-1, -1, 1.001f}, {1, 1, 3}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(overlaps(a, c.b), c.overlap) << c.name;
    EXPECT_EQ(overlaps(c.b, a), c.overlap) << c.name << " (swapped)";
  }
}

struct ShapeCase {
  const char* name;
  WorldShape a, b;
  bool overlap;
  // The verdict for the two bounds, which may be true when the shapes are apart. A row with
  // overlap true must have this true as well, since bounds enclose their shapes.
  bool bounds_overlap;
};

const ShapeCase kShapeCases[] = {
    {"cubes sharing a face", box({}, kUnit), box({2, 0, 0}, kUnit), true, true},
    {"cubes sharing only a corner", box({}, kUnit), box({2, 2, 2}, kUnit), true, true},
    {"cubes a hair apart", box({}, kUnit), box({2.001f, 0, 0}, kUnit), false, false},
    {"turned cubes apart though their bounds overlap", box({}, kUnit, kTurnedY),
     box({2, 0, 2}, kUnit, kTurnedY), false, true},
    {"turned cubes face to face", box({}, kUnit, kTurnedY),
     box({kSqrt2, 0, kSqrt2}, kUnit, kTurnedY), true, true},
    {"turned cubes a hair apart", box({}, kUnit, kTurnedY),
     box({1.001f * kSqrt2, 0, 1.001f * kSqrt2}, kUnit, kTurnedY), false, true},
    {"turned cubes overlapping", box({}, kUnit, kTurnedY), box({1.3f, 0, 1.3f}, kUnit, kTurnedY),
     true, true},
    // Ridge along z below a ridge along x: only the axis across both edges separates them.
    {"crossed ridges apart", box({}, kUnit, Quat::euler(0, 0, 45)),
     box({0, 3, 0}, kUnit, Quat::euler(45, 0, 0)), false, false},
    {"crossed ridges touching", box({}, kUnit, Quat::euler(0, 0, 45)),
     box({0, 2 * kSqrt2, 0}, kUnit, Quat::euler(45, 0, 0)), true, true},
    {"crossed ridges interpenetrating", box({}, kUnit, Quat::euler(0, 0, 45)),
     box({0, 2.7f, 0}, kUnit, Quat::euler(45, 0, 0)), true, true},
    {"turned box nested in a large one", box({}, {10, 10, 10}),
     box({2, -3, 1}, {1, 2, 3}, Quat::euler(30, 60, 10)), true, true},
    {"mirrored box", box({}, {-1, 1, -1}), box({1.9f, 0, 0}, kUnit), true, true},
    {"cubes a rounding error apart", box({}, kUnit), box({2.000002f, 0, 0}, kUnit), true, true},
    {"non-unit rotation", box({}, kUnit, kTurnedYTripled), box({2, 0, 2}, kUnit, kTurnedY), false,
     true},
    {"non-unit rotation reaching a sphere", box({}, kUnit, kTurnedYTripled),
     sphere({1.8f, 0, 0}, 0.5f), true, true},
    // Half sizes (4, 0.5, 0.25) turned a quarter about y: the long side now runs along z.
    {"stretched box turned onto a sphere", box({}, {4, 0.5f, 0.25f}, Quat::euler(0, 90, 0)),
     sphere({0, 0, 3.5f}, 0.1f), true, true},
    {"stretched box turned off a sphere", box({}, {4, 0.5f, 0.25f}, Quat::euler(0, 90, 0)),
     sphere({3.5f, 0, 0}, 0.1f), false, false},
    {"sphere off a corner, inside the bounds", box({}, kUnit), sphere({1.5f, 1.5f, 1.5f}, 0.8f),
     false, true},
    {"sphere reaching a corner", box({}, kUnit), sphere({1.5f, 1.5f, 1.5f}, 0.9f), true, true},
    {"sphere resting on a face", box({}, kUnit), sphere({2, 0, 0}, 1), true, true},
    {"sphere a rounding error off a face", box({}, kUnit), sphere({2.000002f, 0, 0}, 1), true,
     true},
    {"sphere touching at decimal sizes", box({0.1f, 0, 0}, {0.1f, 0.1f, 0.1f}),
     sphere({1.2f, 0, 0}, 1.0f), true, true},
    {"sphere off a turned box's face, inside the bounds", box({}, kUnit, kTurnedY),
     sphere({1.2f, 0, 1.2f}, 0.4f), false, true},
    {"sphere on a turned box's face", box({}, kUnit, kTurnedY), sphere({1.2f, 0, 1.2f}, 0.75f),
     true, true},
    {"sphere inside a box", box({}, kUnit), sphere({0.2f, 0.1f, 0}, 0.3f), true, true},
    {"box inside a sphere", box({1, 1, 1}, {0.5f, 0.5f, 0.5f}, kTurnedY), sphere({}, 10), true,
     true},
    {"sphere resting on a flat plate", box({}, {5, 0, 5}), sphere({1, 1, 1}, 1), true, true},
    {"sphere just above a flat plate", box({}, {5, 0, 5}), sphere({1, 1, 1}, 0.99f), false, false},
    {"spheres touching", sphere({}, 1), sphere({3, 0, 0}, 2), true, true},
    {"spheres a rounding error apart", sphere({}, 1), sphere({3.000002f, 0, 0}, 2), true, true},
    {"spheres a hair apart", sphere({}, 1), sphere({3.01f, 0, 0}, 2), false, false},
    {"sphere nested in a sphere", sphere({}, 5), sphere({0.1f, 0, 0}, 0.1f), true, true},
    {"point spheres at one spot", sphere({1, 2, 3}, 0), sphere({1, 2, 3}, 0), true, true},
};

TEST(ShapeOverlap, CasesInBothOrdersAndAfterARigidMove) {
  for (const ShapeCase& c : kShapeCases) {
    EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(overlaps(c.b, c.a), c.overlap) << c.name << " (swapped)";
    // Moving adds rounding to pairs that only just touch, so the overlap test needs some
    // tolerance, yet one small enough to keep the pairs a hair apart separate.
    EXPECT_EQ(overlaps(moved(c.a), moved(c.b)), c.overlap) << c.name << " (moved)";
  }
}

TEST(ShapeOverlap, BoundsOverlapWheneverTheShapesMightTouch) {
  for (const ShapeCase& c : kShapeCases) {
    // Bounds that miss here while the shapes overlap would let a check on bounds discard a real
    // contact.
    EXPECT_EQ(overlaps(bounds(c.a), bounds(c.b)), c.bounds_overlap) << c.name;
  }
}

// The extent is half the size on each axis. Both sides are compared with the centre, so bounds
// that are shifted but of the right size fail too.
void expect_extent(const WorldShape& s, Vec3 extent, const char* name) {
  const Aabb b = bounds(s);
  constexpr float kEps = 1e-4f;
  EXPECT_NEAR(b.min.x, s.center.x - extent.x, kEps) << name;
  EXPECT_NEAR(b.min.y, s.center.y - extent.y, kEps) << name;
  EXPECT_NEAR(b.min.z, s.center.z - extent.z, kEps) << name;
  EXPECT_NEAR(b.max.x, s.center.x + extent.x, kEps) << name;
  EXPECT_NEAR(b.max.y, s.center.y + extent.y, kEps) << name;
  EXPECT_NEAR(b.max.z, s.center.z + extent.z, kEps) << name;
}

TEST(Bounds, Extents) {
  struct Case {
    const char* name;
    WorldShape shape;
    Vec3 extent;
  };
  // After a quarter turn about y the half sizes 4 and 0.25 trade places between x and z. Negative
  // half extents and radii count by magnitude, so min stays below max. The sphere with half
  // extents of 9 must still be bounded by its radius of 2.
  const Case cases[] = {
      {"aligned box", box({-5, 2, 7}, {1, 2, 3}), {1, 2, 3}},
      {"turned cube", box({3, 0, -3}, kUnit, kTurnedY), {kSqrt2, 1, kSqrt2}},
      {"stretched box turned a quarter",
       box({}, {4, 0.5f, 0.25f}, Quat::euler(0, 90, 0)),
       {0.25f, 0.5f, 4}},
      {"mirrored box", box({}, {-1, 2, -3}), {1, 2, 3}},
      {"non-unit rotation", box({}, kUnit, kTurnedYTripled), {kSqrt2, 1, kSqrt2}},
      {"sphere ignores rotation",
       {WorldShape::Kind::Sphere, {1, 1, 1}, kTurnedY, {9, 9, 9}, 2},
       {2, 2, 2}},
      {"mirrored sphere", sphere({}, -2), {2, 2, 2}},
  };
  for (const Case& c : cases)
    expect_extent(c.shape, c.extent, c.name);
}

float uniform(std::mt19937& rng, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// C++ leaves the order in which function arguments are evaluated open, so a seed may give other
// rotations under another compiler. The tests using it check properties and not recorded values.
Quat random_rotation(std::mt19937& rng) {
  return Quat::euler(uniform(rng, 0, 360), uniform(rng, 0, 360), uniform(rng, 0, 360));
}

// Centres within 3 of the origin on each axis and half sizes up to 2 produce both overlapping and
// separate pairs.
WorldShape random_box(std::mt19937& rng) {
  return box({uniform(rng, -3, 3), uniform(rng, -3, 3), uniform(rng, -3, 3)},
             {uniform(rng, 0.1f, 2), uniform(rng, 0.1f, 2), uniform(rng, 0.1f, 2)},
             random_rotation(rng));
}

// Points spread through the box on a lattice, and how far any point of the box may be from the
// nearest of them.
struct Lattice {
  std::vector<Vec3> points;
  float cover_radius;
};

// Places n points along each axis, n * n * n in all. n must be at least 2, because the spacing
// divides by n - 1.
Lattice lattice(const WorldShape& b, int n) {
  Lattice l;
  // For n = 6 the spacing is 0.4 of the half extent, so indices 0 to 5 run from one face to the
  // opposite one.
  const Vec3 step = b.half_extents * (2.0f / static_cast<float>(n - 1));
  // The point farthest from the lattice is the middle of a cell, half a cell diagonal from its
  // corners. The factor 1.001 leaves room for rounding.
  l.cover_radius = 0.5f * length(step) * 1.001f;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        // Worked out in the box's own frame, starting at its lowest corner, and only then turned
        // and moved into the world.
        const Vec3 local = scale(Vec3{float(i), float(j), float(k)}, step) - b.half_extents;
        l.points.push_back(b.center + b.rotation * local);
      }
    }
  }
  return l;
}

// Checks box-box against the simpler box-sphere test on a lattice through one box: a lattice
// point inside the other box proves an overlap, and an overlap puts some lattice point within
// the lattice's cover radius of the other box.
TEST(ShapeOverlap, RandomBoxesAgreeWithALatticeOfPoints) {
  std::mt19937 rng(20240611);
  int overlapping = 0, apart = 0;
  for (int round = 0; round < 2000; ++round) {
    const WorldShape a = random_box(rng);
    const WorldShape b = random_box(rng);
    const Lattice l = lattice(a, 6);
    bool point_inside = false, point_near = false;
    for (Vec3 p : l.points) {
      // A sphere of radius 0 serves as a point test.
      point_inside = point_inside || overlaps(sphere(p, 0), b);
      point_near = point_near || overlaps(sphere(p, l.cover_radius), b);
    }
    const bool result = overlaps(a, b);
    // Each check works in one direction only. When some point is near but none is inside, the
    // lattice cannot decide and either result passes.
    if (point_inside) {
      EXPECT_TRUE(result) << "a point inside, round " << round;
    }
    if (result) {
      EXPECT_TRUE(point_near) << "no point near, round " << round;
    }
    EXPECT_EQ(overlaps(b, a), result) << "round " << round;
    // The bounds must overlap for every pair found overlapping, with no tolerance added here.
    if (result && !overlaps(bounds(a), bounds(b))) ADD_FAILURE() << "bounds miss, round " << round;
    (result ? overlapping : apart)++;
  }
  // Both outcomes must be well represented for the agreement to mean anything.
  EXPECT_GT(overlapping, 200);
  EXPECT_GT(apart, 200);
}

// Boxes turned alike, the second turned by a different route to the same orientation: their axes
// match up to rounding, so the edge-edge axes are rounding noise and must not separate them.
TEST(ShapeOverlap, BoxesTurnedAlikeAtAnyOrientation) {
  struct Case {
    const char* name;
    Vec3 offset;  // of the second box, in the first box's frame
    bool overlap;
  };
  // Both cubes have half size 1, so they meet when the largest offset in the shared frame is 2.
  // "Edge to edge" has 2 on both y and z, and "a hair apart" goes just past it with 2.002.
  const Case cases[] = {
      {"deep", {0.3f, 1.9f, 1.9f}, true},
      {"edge to edge", {0, 2, 2}, true},
      {"face to face", {2, 0.5f, -0.7f}, true},
      {"a hair apart", {0, 2.002f, 2.002f}, false},
  };
  std::mt19937 rng(31);
  for (int round = 0; round < 1000; ++round) {
    const Quat turn = random_rotation(rng);
    const Vec3 center{uniform(rng, -5, 5), uniform(rng, -5, 5), uniform(rng, -5, 5)};
    const WorldShape a = box(center, kUnit, turn);
    for (const Case& c : cases) {
      // The offset is turned into world space, so it keeps its meaning in the first box's frame.
      // Three full turns amount to no turn except for rounding, which leaves the second box's axes
      // very slightly off the first's.
      const WorldShape b = box(center + turn * c.offset, kUnit, turn * Quat::euler(360, 360, 360));
      EXPECT_EQ(overlaps(a, b), c.overlap) << c.name << ", round " << round;
    }
  }
}

// Every corner lies within the bounds, and every face of the bounds is reached by a corner.
TEST(Bounds, RandomBoxesAreTightAroundTheirCorners) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    const WorldShape s = random_box(rng);
    const Aabb b = bounds(s);
    // Starts at the centre, which lies inside the box, and grows to take in each corner.
    Aabb reach{s.center, s.center};
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of the index choose the signs of x, y and z: corner 5 is binary 101 and
      // gives (1, -1, 1).
      const Vec3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                      corner & 4 ? 1.0f : -1.0f};
      const Vec3 p = s.center + s.rotation * scale(sign, s.half_extents);
      // The corner is tested as a box of no size. Touching counts, so a corner lying on a face of
      // the bounds passes.
      EXPECT_TRUE(overlaps(b, Aabb{p, p})) << "round " << round << " corner " << corner;
      reach = {
          {std::min(reach.min.x, p.x), std::min(reach.min.y, p.y), std::min(reach.min.z, p.z)},
          {std::max(reach.max.x, p.x), std::max(reach.max.y, p.y), std::max(reach.max.z, p.z)}};
    }
    // The corner checks above catch bounds that are too small; these comparisons catch bounds that
    // are too large.
    constexpr float kEps = 1e-3f;
    EXPECT_NEAR(b.min.x, reach.min.x, kEps);
    EXPECT_NEAR(b.min.y, reach.min.y, kEps);
    EXPECT_NEAR(b.min.z, reach.min.z, kEps);
    EXPECT_NEAR(b.max.x, reach.max.x, kEps);
    EXPECT_NEAR(b.max.y, reach.max.y, kEps);
    EXPECT_NEAR(b.max.z, reach.max.z, kEps);
  }
}

}  // namespace
}  // namespace engine::physics
