#pragma once

#include "platform/engine/physics/shapes.hpp"

namespace engine::physics {

// The world box around the shape, padded by kTouchTolerance so that every pair the exact test
// counts as touching also passes the box test of the broadphase.
Aabb bounds(const WorldShape& shape);

// Exact overlap of two colliders: box-box by separating axes, box-sphere by the closest point of
// the box, sphere-sphere by centre distance. Touching counts (within kTouchTolerance). Symmetric.
bool overlaps(const WorldShape& a, const WorldShape& b);

}  // namespace engine::physics
