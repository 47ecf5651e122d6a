#include "platform/engine/physics/broadphase.hpp"

#include <algorithm>
#include <cassert>

namespace engine::physics {

namespace {

Aabb merged(const Aabb& a, const Aabb& b) {
  return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
          {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

// Twice the centre, which orders zones along an axis as well as the centre does.
float centre_key(const Aabb& box, int axis) {
  switch (axis) {
    case 0:
      return box.min.x + box.max.x;
    case 1:
      return box.min.y + box.max.y;
    default:
      return box.min.z + box.max.z;
  }
}

// The axis along which the zone centres spread the most: splitting there separates the halves
// best.
int widest_axis(const Aabb& centres) {
  const Vec3 spread = centres.max - centres.min;
  if (spread.x >= spread.y && spread.x >= spread.z) return 0;
  return spread.y >= spread.z ? 1 : 2;
}

}  // namespace

void StaticBroadphase::clear() {
  zones_.clear();
  nodes_.clear();
}

void StaticBroadphase::add(std::uint32_t id, const Aabb& box) {
  zones_.push_back({box, id});
}

void StaticBroadphase::build() {
  nodes_.clear();
  if (zones_.empty()) return;
  // Splitting more than kLeafSize zones at the median leaves at least two zones in every leaf, so
  // there are at most n / 2 leaves and fewer than n nodes; reserving avoids regrowth.
  nodes_.reserve(zones_.size());
  build_node(0, static_cast<std::uint32_t>(zones_.size()), 1);
}

void StaticBroadphase::build_node(std::uint32_t begin, std::uint32_t end, std::size_t depth) {
  assert(depth <= kMaxDepth);
  Aabb box = zones_[begin].box;
  Aabb centres{zones_[begin].box.min + zones_[begin].box.max,
               zones_[begin].box.min + zones_[begin].box.max};
  for (std::uint32_t i = begin + 1; i < end; ++i) {
    box = merged(box, zones_[i].box);
    const Vec3 c = zones_[i].box.min + zones_[i].box.max;
    centres = merged(centres, {c, c});
  }
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  if (end - begin <= kLeafSize) {
    nodes_.push_back({box, begin, end - begin});
    return;
  }
  nodes_.push_back({box, 0, 0});
  const int axis = widest_axis(centres);
  const std::uint32_t mid = begin + (end - begin) / 2;
  std::nth_element(zones_.begin() + begin, zones_.begin() + mid, zones_.begin() + end,
                   [axis](const Zone& a, const Zone& b) {
                     return centre_key(a.box, axis) < centre_key(b.box, axis);
                   });
  build_node(begin, mid, depth + 1);
  nodes_[index].first = static_cast<std::uint32_t>(nodes_.size());
  build_node(mid, end, depth + 1);
}

}  // namespace engine::physics
