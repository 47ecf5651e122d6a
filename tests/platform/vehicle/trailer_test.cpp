#include "platform/vehicle/trailer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/collider.hpp"
#include "platform/engine/world.hpp"
#include "platform/vehicle/tractor.hpp"

namespace vehicle {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
constexpr int kFramesPerSecond = 60;

void expect_near(Vec3 want, Vec3 got, float tolerance) {
  EXPECT_NEAR(want.x, got.x, tolerance);
  EXPECT_NEAR(want.y, got.y, tolerance);
  EXPECT_NEAR(want.z, got.z, tolerance);
}

Vec3 flat(Vec3 v) {
  return {v.x, 0, v.z};
}

engine::SceneObject& make_tractor_object(engine::World& world) {
  engine::SceneObject& o = world.create_object("Tractor");
  o.set_tag("Player");
  o.add<engine::Body>();
  o.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {2, 2, 4}});
  o.add<Tractor>();
  return o;
}

engine::SceneObject& make_trailer_object(engine::World& world) {
  engine::SceneObject& o = world.create_object("Trailer");
  o.set_tag("Trailer");
  o.add<engine::Body>();
  o.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {2, 2, 4}});
  o.add<Trailer>();
  return o;
}

// A tractor with a hitched trailer; `trailer_first` puts the trailer earlier in scene order, so
// that its physics steps run before the tractor's.
struct Rig {
  explicit Rig(bool trailer_first = false) {
    if (trailer_first) {
      trailer_object = &make_trailer_object(world);
      tractor_object = &make_tractor_object(world);
    } else {
      tractor_object = &make_tractor_object(world);
      trailer_object = &make_trailer_object(world);
    }
    trailer().hitch_to(tractor());
  }

  Tractor& tractor() { return *tractor_object->get<Tractor>(); }
  Trailer& trailer() { return *trailer_object->get<Trailer>(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      world.step(kFrame);
  }
  // Distance from the trailer's centre to the hitch point, on the ground.
  float hitch_distance() {
    return engine::length(flat(trailer().hitch_point() - trailer_object->position()));
  }

  engine::World world;
  engine::SceneObject* trailer_object = nullptr;
  engine::SceneObject* tractor_object = nullptr;
};

TEST(TrailerHitch, HitchingPlacesItStraightBehindAtItsOwnHeight) {
  struct Case {
    float yaw;
    Vec3 tractor_at;
  };
  const Case cases[] = {{0, {0, 1, 0}}, {90, {4, 1, -3}}, {-45, {-2, 1, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
    engine::World world;
    engine::SceneObject& tractor = make_tractor_object(world);
    tractor.set_position(c.tractor_at);
    tractor.set_rotation(Quat::euler(0, c.yaw, 0));
    engine::SceneObject& trailer = make_trailer_object(world);
    trailer.set_position({50, 0.5f, 50});
    Trailer& t = *trailer.get<Trailer>();
    t.hitch_offset = 2;
    t.length = 4;

    t.hitch_to(*tractor.get<Tractor>());
    const Vec3 behind = c.tractor_at - tractor.forward() * 6;
    expect_near({behind.x, 0.5f, behind.z}, trailer.position(), 1e-4f);
    EXPECT_NEAR(0, engine::angle(tractor.rotation(), trailer.rotation()), 0.05f);
  }
}

TEST(TrailerFollow, KeepsItsLengthBehindTheHitchOnAStraightLine) {
  Rig rig;
  rig.tractor().set_input({.throttle = 1});
  for (int i = 0; i < 3 * kFramesPerSecond; ++i) {
    rig.frames(1);
    ASSERT_NEAR(rig.trailer().length, rig.hitch_distance(), 1e-3f) << "frame " << i;
  }
  const Vec3 tractor_at = rig.tractor_object->position();
  ASSERT_GT(tractor_at.z, 5.0f);
  expect_near(tractor_at - Vec3{0, 0, 5.5f}, rig.trailer_object->position(), 1e-3f);
  EXPECT_NEAR(0, engine::angle(Quat::identity(), rig.trailer_object->rotation()), 0.05f);
}

TEST(TrailerFollow, OnACurveItKeepsItsLengthAndFacesTheHitch) {
  Rig rig;
  rig.tractor().set_input({.throttle = 1, .steer = 0.7f});
  for (int i = 0; i < 6 * kFramesPerSecond; ++i) {
    rig.frames(1);
    ASSERT_NEAR(rig.trailer().length, rig.hitch_distance(), 1e-3f) << "frame " << i;
    const Vec3 towards =
        engine::normalized(flat(rig.trailer().hitch_point() - rig.trailer_object->position()));
    ASSERT_NEAR(1, engine::dot(towards, rig.trailer_object->forward()), 1e-4f) << "frame " << i;
  }
}

TEST(TrailerFollow, CutsInsideTheTractorsTurn) {
  struct Case {
    const char* name;
    float steer;
  };
  const Case cases[] = {{"right", 1}, {"left", -1}, {"gentle left", -0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.tractor().set_input({.throttle = 0.6f, .steer = c.steer});
    rig.frames(20 * kFramesPerSecond);  // long enough for the trailer to settle on its circle

    // The tractor's centre runs round a circle whose centre lies on its inner side.
    const Tractor& t = rig.tractor();
    const float radius = t.wheelbase / std::tan(std::fabs(t.steering_angle()) * engine::kDegToRad);
    const float side = c.steer > 0 ? 1.0f : -1.0f;
    const Vec3 centre =
        rig.tractor_object->position() + rig.tractor_object->right() * radius * side;
    const float trailer_radius = engine::length(flat(rig.trailer_object->position() - centre));
    const float hitch_radius = std::hypot(radius, rig.trailer().hitch_offset);
    EXPECT_LT(trailer_radius, radius - 0.2f);
    EXPECT_NEAR(
        std::sqrt(hitch_radius * hitch_radius - rig.trailer().length * rig.trailer().length),
        trailer_radius, 0.1f);
  }
}

TEST(TrailerFollow, EndsEachFrameInTheSamePlaceWhateverTheSceneOrder) {
  auto path = [](bool trailer_first) {
    Rig rig(trailer_first);
    std::vector<Vec3> placements;
    for (int i = 0; i < 4 * kFramesPerSecond; ++i) {
      rig.tractor().set_input({.throttle = 1, .steer = i < 2 * kFramesPerSecond ? 1.0f : -0.4f});
      rig.frames(1);
      placements.push_back(rig.trailer_object->position());
      placements.push_back(rig.trailer_object->forward());
    }
    return placements;
  };
  const std::vector<Vec3> after = path(false);
  const std::vector<Vec3> before = path(true);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "sample " << i);
    expect_near(after[i], before[i], 1e-4f);
  }
}

TEST(TrailerFollow, KeepsItsFacingWhenItsCentreSitsOnTheHitch) {
  engine::World world;
  engine::SceneObject& tractor = make_tractor_object(world);
  engine::SceneObject& trailer = make_trailer_object(world);
  Trailer& t = *trailer.get<Trailer>();
  t.tractor = *tractor.get<Tractor>();
  trailer.set_position({0, 0, -t.hitch_offset});  // exactly on the hitch point
  trailer.set_rotation(Quat::euler(0, 90, 0));

  for (int i = 0; i < 3; ++i)
    world.step(kFrame);  // past the first physics step
  expect_near({-t.length, 0, -t.hitch_offset}, trailer.position(), 1e-5f);
  expect_near({1, 0, 0}, trailer.forward(), 1e-5f);
}

TEST(TrailerFollow, StaysPutWhenItsTractorIsDestroyed) {
  struct Case {
    const char* name;
    bool immediate;
  };
  const Case cases[] = {{"destroy", false}, {"destroy immediately", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.tractor().set_input({.throttle = 1, .steer = 0.5f});
    rig.frames(2 * kFramesPerSecond);
    const Vec3 at = rig.trailer_object->position();
    const Quat facing = rig.trailer_object->rotation();

    if (c.immediate) {
      rig.world.destroy_immediate(*rig.tractor_object);
    } else {
      rig.world.destroy(*rig.tractor_object);
    }
    rig.frames(kFramesPerSecond);
    EXPECT_FALSE(rig.trailer().tractor.present());
    EXPECT_EQ(at, rig.trailer_object->position());
    EXPECT_EQ(facing, rig.trailer_object->rotation());
  }
}

}  // namespace
}  // namespace vehicle
