/*
 * Compares StaticBroadphase queries with a plain scan over the same zones, for layouts from empty
 * to a thousand zones. The fixture's build() puts each generated box both in the broadphase and in
 * its own list, and queries() then draws search boxes from the same random generator. It has to
 * follow build(), because it reads the zones and the offset stored there. Separate tests cover
 * query allocations, what is visible between add, build and clear, and zones that are points or
 * share an id.
 */
#include "platform/engine/physics/broadphase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "support/allocation_counter.hpp"

namespace engine::physics {
namespace {

struct Zone {
  std::uint32_t id;
  Aabb box;
};

// The reference answer: tests every zone in turn. Sorting removes any dependence on the order in
// which zones are visited.
std::vector<std::uint32_t> brute_force(const std::vector<Zone>& zones, const Aabb& query) {
  std::vector<std::uint32_t> ids;
  for (const Zone& z : zones) {
    if (overlaps(z.box, query)) ids.push_back(z.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Sorted, but repeats kept: a zone visited twice shows up twice.
std::vector<std::uint32_t> visited(const StaticBroadphase& broadphase, const Aabb& query) {
  std::vector<std::uint32_t> ids;
  broadphase.query(query, [&](std::uint32_t id) { ids.push_back(id); });
  std::sort(ids.begin(), ids.end());
  return ids;
}

Aabb box_around(Vec3 center, Vec3 half) {
  return {center - half, center + half};
}

// One generated scene, holding zones + huge_zones boxes in total. Sizes must be above zero because
// their logarithm is taken.
struct Layout {
  const char* name;
  unsigned seed;
  int zones;
  float min_size, max_size;  // full size along each axis, drawn log-uniformly
  float spread;              // zone centres within [-spread, spread] on every axis
  int huge_zones;            // zones far larger than the whole layout
  bool flat;                 // zones of no height, all on the ground
  Vec3 offset;               // where the layout is centred
};

// QueriesAllocateNothing picks its layout by index 4, so a row inserted above that one changes
// what it tests.
const Layout kLayouts[] = {
    {"no zones", 1, 0, 1, 1, 10, 0, false, {}},
    {"a single zone", 2, 1, 1, 1, 10, 0, false, {}},
    {"a leaf and one more", 3, 5, 1, 5, 10, 0, false, {}},
    {"1000 zones of one size", 4, 1000, 2, 2, 500, 0, false, {}},
    {"1000 zones from 0.1 to 500 across", 5, 1000, 0.1f, 500, 1000, 3, false, {}},
    {"1000 flat zones on the ground", 6, 1000, 0.5f, 50, 800, 0, true, {}},
    {"300 zones stacked on one spot", 7, 300, 3, 3, 0, 0, false, {}},
    {"zones far from the origin", 8, 400, 1, 20, 100, 2, false, {-40000, 300, 25000}},
};

class BroadphaseLayout : public ::testing::Test {
 protected:
  void build(const Layout& layout) {
    // Reseeding and clearing make a layout come out the same whichever layouts were built before
    // it.
    rng_.seed(layout.seed);
    zones_.clear();
    broadphase_.clear();
    for (int i = 0; i < layout.zones + layout.huge_zones; ++i) {
      const bool huge = i >= layout.zones;
      const Vec3 center = layout.offset + random_point(layout.spread);
      // With a spread of 1000 a huge zone reaches 10000 from a centre at most 1000 off the middle
      // on each axis, so it covers all the other centres.
      Vec3 size = huge ? Vec3::one() * (20 * layout.spread)
                       : Vec3{log_uniform(layout.min_size, layout.max_size),
                              log_uniform(layout.min_size, layout.max_size),
                              log_uniform(layout.min_size, layout.max_size)};
      Aabb box = box_around(center, size * 0.5f);
      // Both faces land on y = 0, which replaces the random height and any vertical offset.
      if (layout.flat) box.min.y = box.max.y = 0;
      // Ids unrelated to insertion order, so that a query reporting indices would be caught.
      const auto id = static_cast<std::uint32_t>(5'000'000 - 7 * i);
      zones_.push_back({id, box});
      broadphase_.add(id, box);
    }
    broadphase_.build();
    offset_ = layout.offset;
  }

  // Random boxes from specks to a good part of the layout, some beyond its edge, plus boxes
  // that only touch a zone's corner.
  std::vector<Aabb> queries(const Layout& layout) {
    std::vector<Aabb> result;
    // The floor of 1 keeps the reach at 1.2 when the spread is 0; otherwise the upper size bound
    // would be 0 and its logarithm infinite.
    const float reach = std::max(layout.spread, 1.0f) * 1.2f;
    for (int i = 0; i < 300; ++i) {
      const float size = log_uniform(0.01f, reach);
      result.push_back(box_around(offset_ + random_point(reach), Vec3::one() * (size * 0.5f)));
    }
    for (std::size_t i = 0; i < zones_.size() && i < 20; ++i) {
      // The query starts exactly where the zone ends, so it is found only if touching counts as
      // overlap.
      const Vec3 corner = zones_[i].box.max;
      result.push_back({corner, corner + Vec3::one()});
    }
    return result;
  }

  Vec3 random_point(float spread) {
    std::uniform_real_distribution<float> d(-spread, spread);
    return {d(rng_), d(rng_), d(rng_)};
  }

  // Draws evenly in the exponent, so sizes from 1 to 10 are as likely as sizes from 10 to 100.
  // Both bounds must be above zero.
  float log_uniform(float lo, float hi) {
    std::uniform_real_distribution<float> d(std::log(lo), std::log(hi));
    return std::exp(d(rng_));
  }

  std::mt19937 rng_;
  std::vector<Zone> zones_;
  StaticBroadphase broadphase_;
  Vec3 offset_;
};

TEST_F(BroadphaseLayout, QueriesVisitExactlyTheOverlappingZonesOnce) {
  for (const Layout& layout : kLayouts) {
    build(layout);
    ASSERT_EQ(broadphase_.size(), zones_.size()) << layout.name;
    std::size_t hits = 0;
    for (const Aabb& q : queries(layout)) {
      const auto expected = brute_force(zones_, q);
      // One comparison catches missed zones, extra zones and zones visited twice, as repeats are
      // kept in the list.
      ASSERT_EQ(visited(broadphase_, q), expected) << layout.name;
      hits += expected.size();
    }
    // Random layouts that never hit anything would prove nothing.
    if (!zones_.empty()) {
      EXPECT_GT(hits, 0u) << layout.name;
    }
  }
}

TEST_F(BroadphaseLayout, QueriesAllocateNothing) {
  build(kLayouts[4]);
  const auto boxes = queries(kLayouts[4]);
  std::size_t hits = 0;
  // Created only after the layout and the query boxes exist, so their vectors are not counted. The
  // callback just increments a number, because collecting ids in a vector would allocate.
  test_support::AllocationCounter counter;
  for (const Aabb& q : boxes)
    broadphase_.query(q, [&](std::uint32_t) { ++hits; });
  EXPECT_EQ(counter.count(), 0u);
  EXPECT_GT(hits, 0u);
}

TEST(StaticBroadphase, SeesZonesOnlyAsOfTheLastBuild) {
  StaticBroadphase broadphase;
  const Aabb everywhere{{-100, -100, -100}, {100, 100, 100}};
  broadphase.add(1, {{0, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(visited(broadphase, everywhere), std::vector<std::uint32_t>{});

  broadphase.build();
  broadphase.add(2, {{5, 5, 5}, {6, 6, 6}});
  // size() counts a zone as soon as it is added, while queries still see only the zone from the
  // last build.
  EXPECT_EQ(broadphase.size(), 2u);
  EXPECT_EQ(visited(broadphase, everywhere), std::vector<std::uint32_t>{1});

  broadphase.build();
  EXPECT_EQ(visited(broadphase, everywhere), (std::vector<std::uint32_t>{1, 2}));

  // Clearing takes effect on queries at once, with no build needed.
  broadphase.clear();
  EXPECT_EQ(broadphase.size(), 0u);
  EXPECT_EQ(visited(broadphase, everywhere), std::vector<std::uint32_t>{});
}

TEST(StaticBroadphase, PointZonesAndRepeatedIds) {
  StaticBroadphase broadphase;
  broadphase.add(4, {{2, 0, 2}, {2, 0, 2}});  // a point
  broadphase.add(9, {{0, 0, 0}, {1, 1, 1}});
  broadphase.add(9, {{10, 0, 0}, {11, 1, 1}});  // a second zone under the same id
  broadphase.build();
  EXPECT_EQ(visited(broadphase, {{2, 0, 2}, {3, 1, 3}}), std::vector<std::uint32_t>{4});
  // Ids are labels and not keys, so both zones numbered 9 are reported. The point zone lies at z =
  // 2, outside this query.
  EXPECT_EQ(visited(broadphase, {{0, 0, 0}, {20, 1, 1}}), (std::vector<std::uint32_t>{9, 9}));
}

}  // namespace
}  // namespace engine::physics
