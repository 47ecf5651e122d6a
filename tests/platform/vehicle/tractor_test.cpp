/*
 * Drives a simulated tractor through whole world frames and checks its speed, steering, heading
 * and position. Input reaches it either through set_input() or through attached mobile controls,
 * and stays in force over later frames until it is replaced. The expectations are mostly physical
 * limits and relations, such as never reversing under braking or turning on a circle set by
 * wheelbase and steering angle, so tuning values can change within bounds. Most tests build a
 * fresh scene per case, since speed and wheel angle carry over from frame to frame.
 */
#include "platform/vehicle/tractor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/collider.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"
#include "platform/vehicle/mobile_controls.hpp"

namespace vehicle {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60;
// Must match kFrame: drive() uses it to turn seconds into a number of steps.
constexpr int kFramesPerSecond = 60;

// A world holding one tractor as the levels build it.
struct TractorScene {
  // The members below are initialised before this body runs, so the Tractor is added ahead of its
  // Body and collider. All are in place before the first step.
  explicit TractorScene(Vec3 position = {}, float yaw = 0) {
    object.set_tag("Player");
    object.add<engine::Body>();
    object.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {2, 2, 4}});
    object.set_position(position);
    object.set_rotation(Quat::euler(0, yaw, 0));
  }

  // The fraction of a frame is dropped, so a time shorter than one frame runs nothing. The input
  // remains set afterwards, and a following frames() call continues with it.
  void drive(DriverInput in, float seconds) {
    tractor.set_input(in);
    frames(static_cast<int>(seconds * kFramesPerSecond));
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      world.step(kFrame);
  }
  Vec3 position() const { return object.position(); }

  // Has to be declared before object and tractor, which are references into it.
  engine::World world;
  engine::SceneObject& object = world.create_object("Tractor");
  Tractor& tractor = object.add<Tractor>();
};

constexpr DriverInput kFullThrottle{.throttle = 1};

// Accumulates the heading change frame by frame, so that a turn past +-180 keeps counting.
struct HeadingTracker {
  explicit HeadingTracker(float start) : last(start) {}
  void update(float heading) {
    // A step from 179 to -179 gives -358, corrected to +2. This works only while the heading
    // changes by less than 180 degrees between updates.
    float change = heading - last;
    if (change > 180) change -= 360;
    if (change < -180) change += 360;
    turned += change;
    last = heading;
  }
  float last;
  float turned = 0;
};

TEST(TractorSpeed, FullThrottleReachesTopSpeedAndNoFurther) {
  TractorScene scene;
  float previous = 0;
  for (int i = 0; i < 20 * kFramesPerSecond; ++i) {
    // One frame per call, so that a dip or overshoot lasting a single frame is caught.
    scene.drive(kFullThrottle, 1.0f / kFramesPerSecond);
    ASSERT_GE(scene.tractor.speed(), previous) << "frame " << i;
    ASSERT_LE(scene.tractor.speed(), scene.tractor.top_speed) << "frame " << i;
    previous = scene.tractor.speed();
  }
  EXPECT_FLOAT_EQ(scene.tractor.top_speed, scene.tractor.speed());

  // Below top speed after a second: it accelerates rather than jumping to the limit.
  TractorScene fresh;
  fresh.drive(kFullThrottle, 1);
  EXPECT_GT(fresh.tractor.speed(), 2.0f);
  EXPECT_LT(fresh.tractor.speed(), 5.0f);
}

TEST(TractorSpeed, BrakingStopsWithoutReversing) {
  struct Case {
    const char* name;
    DriverInput stopping;
  };
  const Case cases[] = {
      {"brake alone", {.brake = 1}},
      {"brake against full throttle", {.throttle = 1, .brake = 1}},
      {"half brake", {.brake = 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TractorScene scene;
    scene.drive(kFullThrottle, 2);
    ASSERT_GT(scene.tractor.speed(), 5.0f);

    scene.tractor.set_input(c.stopping);
    // The scene starts at yaw 0, facing +z, so z alone shows whether the tractor moves backwards.
    float furthest = scene.position().z;
    for (int i = 0; i < 10 * kFramesPerSecond; ++i) {
      scene.frames(1);
      ASSERT_GE(scene.tractor.speed(), 0.0f) << "frame " << i;
      ASSERT_GE(scene.position().z, furthest) << "rolled back at frame " << i;
      furthest = scene.position().z;
    }
    // Exact zero is intended: the speed must land on 0 within ten seconds, even at half brake,
    // without a small remainder.
    EXPECT_EQ(0.0f, scene.tractor.speed());
  }
}

TEST(TractorSpeed, ZeroThrottleStaysStill) {
  struct Case {
    const char* name;
    DriverInput in;
  };
  const Case cases[] = {
      {"no input", {}},
      {"steering only", {.steer = 1}},
      {"brake only", {.brake = 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A start away from the origin and at an angle reveals a position or rotation that gets reset
    // rather than kept.
    TractorScene scene({3, 0.5f, -2}, 30);
    const Quat start_rotation = scene.object.rotation();
    scene.drive(c.in, 5);
    EXPECT_EQ((Vec3{3, 0.5f, -2}), scene.position());
    EXPECT_EQ(start_rotation, scene.object.rotation());
    EXPECT_EQ(0.0f, scene.tractor.speed());
  }
}

TEST(TractorInput, OutOfRangeValuesActAsTheirLimits) {
  struct Case {
    const char* name;
    DriverInput given;
    DriverInput same_as;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN counts as 0 for throttle and steer alike, and a negative throttle equals no throttle, so
  // it does not reverse.
  const Case cases[] = {
      {"throttle above 1", {.throttle = 5}, {.throttle = 1}},
      {"negative throttle", {.throttle = -1}, {}},
      {"steer beyond right", {.throttle = 1, .steer = 3}, {.throttle = 1, .steer = 1}},
      {"steer beyond left", {.throttle = 1, .steer = -7}, {.throttle = 1, .steer = -1}},
      {"NaN throttle", {.throttle = nan, .steer = 1}, {.steer = 1}},
      {"NaN steer", {.throttle = 1, .steer = nan}, {.throttle = 1}},
  };
  struct Outcome {
    Vec3 position;
    float heading;
  };
  auto outcome = [](DriverInput in) {
    TractorScene scene;  // one world at a time: each run builds and drops its own
    scene.drive(in, 3);
    return Outcome{scene.position(), scene.tractor.heading()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome got = outcome(c.given);
    const Outcome want = outcome(c.same_as);
    EXPECT_FALSE(std::isnan(got.position.x) || std::isnan(got.position.z));
    // Exact equality works because both runs take the same steps from the same start, so equal
    // effective input gives identical results.
    EXPECT_EQ(want.position, got.position);
    EXPECT_EQ(want.heading, got.heading);
  }
}

TEST(TractorSteering, SteeringTurnsTheWayAsked) {
  struct Case {
    const char* name;
    float steer;
    float side;  // +1: heading grows and x grows (clockwise seen from above)
  };
  const Case cases[] = {{"right", 1, +1}, {"gentle right", 0.3f, +1}, {"left", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TractorScene scene;
    scene.drive({.throttle = 0.5f, .steer = c.steer}, 1);
    // Multiplying by side lets one comparison serve both directions: a left turn to heading -20
    // becomes 20.
    EXPECT_GT(c.side * scene.tractor.heading(), 1.0f);
    EXPECT_GT(c.side * scene.position().x, 0.01f);
    EXPECT_GT(scene.position().z, 0.0f);
    EXPECT_GT(c.side * scene.tractor.steering_angle(), 0.0f);
  }
}

TEST(TractorSteering, FullCircleRadiusIsWheelbaseOverTangentOfSteeringAngle) {
  struct Case {
    float max_steer_angle;
    float wheelbase;
  };
  const Case cases[] = {{35, 2.5f}, {20, 2.5f}, {35, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max_steer_angle << " deg, wheelbase " << c.wheelbase);
    TractorScene scene;
    scene.tractor.max_steer_angle = c.max_steer_angle;
    scene.tractor.wheelbase = c.wheelbase;
    // Reach top speed on a straight first, then lock the wheels and let the turn settle.
    scene.drive(kFullThrottle, 5);
    scene.drive({.throttle = 1, .steer = 1}, 1);
    // The wheels must be at full lock before measuring, or the wider entry curve would stretch the
    // extents.
    ASSERT_FLOAT_EQ(c.max_steer_angle, scene.tractor.steering_angle());

    HeadingTracker heading(scene.tractor.heading());
    Vec3 low = scene.position(), high = scene.position();
    // Ends only after a full turn to the right, so the extents cover the whole circle.
    while (heading.turned < 360) {
      scene.frames(1);
      heading.update(scene.tractor.heading());
      const Vec3 p = scene.position();
      low = {std::min(low.x, p.x), 0, std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), 0, std::max(high.z, p.z)};
    }
    // For 35 degrees and a wheelbase of 2.5 this is 2.5 / 0.700, about 3.57, with 3 percent
    // allowed. Half of each extent is compared because the extent spans the diameter.
    const float expected = c.wheelbase / std::tan(c.max_steer_angle * engine::kDegToRad);
    EXPECT_NEAR(expected, (high.x - low.x) / 2, expected * 0.03f);
    EXPECT_NEAR(expected, (high.z - low.z) / 2, expected * 0.03f);
  }
}

TEST(TractorSteering, ButtonSteeringTurnsTheWheelsGradually) {
  TractorScene scene;
  engine::SceneObject& ui = scene.world.create_object("UI");
  MobileControls& controls = ui.add<MobileControls>();
  scene.tractor.controls = controls;
  controls.set_gas(true);
  controls.set_right(true);

  // Follow the wheels over whole physics steps: they move at most steer_rate * step each time.
  const float max_step = scene.tractor.steer_rate * engine::Time::kFixedStep;
  std::vector<float> angles{0};
  for (int i = 0; i < kFramesPerSecond; ++i) {
    scene.frames(1);
    // Frames in which the angle did not change are skipped, so the list holds only real movements.
    // The bound checked below also needs a frame to contain no more than one physics step.
    if (scene.tractor.steering_angle() != angles.back())
      angles.push_back(scene.tractor.steering_angle());
  }
  ASSERT_GT(angles.size(), 3u) << "the wheels jumped to full lock";
  for (std::size_t i = 1; i < angles.size(); ++i) {
    EXPECT_GT(angles[i], angles[i - 1]);
    // The small factor leaves room for float rounding in the subtraction.
    EXPECT_LE(angles[i] - angles[i - 1], max_step * 1.0001f);
  }
  EXPECT_FLOAT_EQ(scene.tractor.max_steer_angle, scene.tractor.steering_angle());

  // Letting go brings them back through the middle, not in one jump.
  controls.set_right(false);
  scene.frames(4);
  EXPECT_GT(scene.tractor.steering_angle(), 0.0f);
  EXPECT_LT(scene.tractor.steering_angle(), scene.tractor.max_steer_angle);
  scene.frames(kFramesPerSecond);
  EXPECT_FLOAT_EQ(0.0f, scene.tractor.steering_angle());
}

TEST(TractorInput, ControlsOverrideSetInputUntilTheyAreGone) {
  TractorScene scene;
  engine::SceneObject& ui = scene.world.create_object("UI");
  MobileControls& controls = ui.add<MobileControls>();
  scene.tractor.controls = controls;
  // Set to the opposite of the controls, so the speed shows which of the two inputs was used.
  scene.tractor.set_input({.brake = 1});
  controls.set_gas(true);
  scene.frames(kFramesPerSecond);
  EXPECT_GT(scene.tractor.speed(), 2.0f) << "set_input won over the controls";

  // Capturing starts before the controls are destroyed, and the message must appear once although
  // sixty frames run without them.
  engine::LogCapture log;
  scene.world.destroy(ui);
  scene.frames(kFramesPerSecond);
  EXPECT_EQ(0.0f, scene.tractor.speed()) << "the last set input (brake) should apply";
  EXPECT_EQ(1, log.count("mobile controls are gone"));
}

TEST(TractorPlacement, DrivesAlongItsHeadingAndKeepsToTheGroundPlane) {
  struct Case {
    float yaw;
    Vec3 along;
  };
  // Makes the diagonal direction unit length, which the comparison with the distance moved relies
  // on.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {-135, {-h, 0, -h}}, {180, {0, 0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
    TractorScene scene({1, 0.7f, 2}, c.yaw);
    scene.drive(kFullThrottle, 2);
    const Vec3 moved = scene.position() - Vec3{1, 0.7f, 2};
    // The remainder is near zero only for movement along the heading. Driving 5 units the opposite
    // way would leave 10.
    EXPECT_NEAR(0, engine::length(moved - c.along * engine::length(moved)), 1e-3f);
    EXPECT_GT(engine::length(moved), 5.0f);

    scene.drive({.throttle = 1, .steer = -0.6f}, 3);
    EXPECT_FLOAT_EQ(0.7f, scene.position().y);
    const Vec3 up = scene.object.up();
    EXPECT_NEAR(1, up.y, 1e-5f) << "the tractor pitched or rolled";
  }
}

TEST(TractorTime, StandsStillWhileTheTimeScaleIsZero) {
  TractorScene scene;
  scene.drive({.throttle = 1, .steer = 0.5f}, 1);
  const float speed = scene.tractor.speed();
  const Vec3 at = scene.position();
  const Quat facing = scene.object.rotation();
  ASSERT_GT(speed, 0.0f);

  scene.world.time().set_time_scale(0);
  scene.frames(2 * kFramesPerSecond);
  EXPECT_EQ(at, scene.position());
  EXPECT_EQ(facing, scene.object.rotation());
  // The speed is kept, not zeroed, so the tractor can carry on from it when time resumes.
  EXPECT_EQ(speed, scene.tractor.speed());

  scene.world.time().set_time_scale(1);
  scene.frames(10);
  EXPECT_GT(engine::distance(at, scene.position()), 0.1f);
}

}  // namespace
}  // namespace vehicle
