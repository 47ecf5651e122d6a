#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/physics/shapes.hpp"

namespace engine::physics {

// The static trigger zones of a scene in a bounding volume tree, rebuilt only when the set of
// zones changes. The tree is split at the median, so its depth stays logarithmic whatever the
// layout (zones of wildly different sizes, zones stacked on one spot); a query descends only into
// branches whose boxes reach the query box. Every zone sits in exactly one leaf, so a query meets
// each zone once without any per-query bookkeeping: query() is const, allocates nothing, and may
// be called from several threads, or from inside a visit, at once.
class StaticBroadphase {
 public:
  // Drops all zones and the tree.
  void clear();
  // Adds a zone. Queries see it only after the next build(). Each call is one zone, even when an
  // id repeats.
  void add(std::uint32_t id, const Aabb& box);
  // Builds the tree over every zone added since clear(). May allocate.
  void build();
  // Calls visit(id) once per zone, present at the last build(), whose box overlaps `box`
  // (touching counts). The order is fixed for a given build.
  template <class Visit>
  void query(const Aabb& box, Visit&& visit) const;
  // The number of zones added since clear().
  std::size_t size() const { return zones_.size(); }

 private:
  struct Zone {
    Aabb box;
    std::uint32_t id;
  };
  // A leaf holds zones_[first, first + count). An inner node (count == 0) has its first child
  // right after it and its second child at index `first`.
  struct Node {
    Aabb box;
    std::uint32_t first;
    std::uint32_t count;
  };

  // A median split halves the zones at every level, so even 2^32 zones stay below this depth.
  static constexpr std::size_t kMaxDepth = 64;
  static constexpr std::size_t kLeafSize = 4;

  void build_node(std::uint32_t begin, std::uint32_t end, std::size_t depth);

  std::vector<Zone> zones_;  // in leaf order after build(); later additions follow
  std::vector<Node> nodes_;  // depth-first, the root first
};

template <class Visit>
void StaticBroadphase::query(const Aabb& box, Visit&& visit) const {
  if (nodes_.empty()) return;
  std::uint32_t pending[kMaxDepth];
  std::size_t top = 0;
  std::uint32_t index = 0;
  for (;;) {
    const Node& node = nodes_[index];
    if (overlaps(node.box, box)) {
      if (node.count == 0) {
        pending[top++] = node.first;
        ++index;
        continue;
      }
      for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
        if (overlaps(zones_[i].box, box)) visit(zones_[i].id);
      }
    }
    if (top == 0) return;
    index = pending[--top];
  }
}

}  // namespace engine::physics
