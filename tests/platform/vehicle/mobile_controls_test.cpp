/*
 * Checks how three steering sources (buttons, device tilt, wheel angle) and two pedals become
 * steer, throttle and brake values, and how the selected mode decides which source steers. The
 * tests write state through setters or the world's input and then look at read(), so a change has
 * to show in the very next read(). World steps appear just in the two tests that concern
 * activation and start-up.
 */
#include "platform/vehicle/mobile_controls.hpp"

#include <gtest/gtest.h>

#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace vehicle {
namespace {

constexpr double kFrame = 1.0 / 60;

// Members initialise in declaration order, so world must stay first: ui and controls refer to
// things created inside it.
struct ControlsScene {
  engine::World world;
  engine::SceneObject& ui = world.create_object("UI");
  MobileControls& controls = ui.add<MobileControls>();
};

TEST(MobileControlsMode, SelectionAppliesAtOnceWhileInactiveAndSurvivesStartUp) {
  engine::World world;
  engine::SceneObject& ui = world.create_object("UI");
  ui.set_active(false);
  MobileControls& controls = ui.add<MobileControls>();
  world.step(kFrame);
  ASSERT_FALSE(controls.woken());

  // The component has not woken yet, so the choice has to take effect without any start-up code
  // having run.
  controls.select_mode(MobileControls::kSteeringWheel);
  EXPECT_EQ(MobileControls::kSteeringWheel, controls.mode()) << "not applied at once";
  controls.set_wheel_angle(45);
  EXPECT_FLOAT_EQ(0.5f, controls.read().steer);

  // Start-up now runs after the choice was made, which is when a default assigned there would
  // overwrite it.
  ui.set_active(true);
  world.step(kFrame);
  world.step(kFrame);
  ASSERT_TRUE(controls.started());
  EXPECT_EQ(MobileControls::kSteeringWheel, controls.mode()) << "start-up reset the mode";
}

TEST(MobileControlsMode, DefaultsToButtonsWhenNothingWasChosen) {
  ControlsScene scene;
  scene.world.step(kFrame);
  ASSERT_TRUE(scene.controls.started());
  EXPECT_EQ(MobileControls::kButtons, scene.controls.mode());
}

TEST(MobileControlsMode, UnknownModesAreIgnoredAndReportedOnceEach) {
  ControlsScene scene;
  // Tilt is not the default, so a refused mode that fell back to buttons would be noticed.
  scene.controls.select_mode(MobileControls::kTilt);
  engine::LogCapture log;
  for (int bad : {3, -1, 3, 42, -1}) {
    SCOPED_TRACE(bad);
    scene.controls.select_mode(bad);
    EXPECT_EQ(MobileControls::kTilt, scene.controls.mode());
  }
  // Five refused calls hold three distinct values (3, -1 and 42), so repeats of 3 and -1 must add
  // no message.
  EXPECT_EQ(3, log.count("no control mode"));
  EXPECT_EQ(1, log.count("no control mode 3;"));
  EXPECT_EQ(1, log.count("no control mode -1;"));

  // A valid choice still works after refused ones.
  scene.controls.select_mode(MobileControls::kButtons);
  EXPECT_EQ(MobileControls::kButtons, scene.controls.mode());
}

TEST(MobileControlsSteer, ButtonsGiveWholeSteps) {
  struct Case {
    bool left, right;
    float steer;
  };
  // Opposite buttons cancel: left and right together give 0, with neither side winning.
  const Case cases[] = {{false, false, 0}, {true, false, -1}, {false, true, 1}, {true, true, 0}};
  ControlsScene scene;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << ", right " << c.right);
    scene.controls.set_left(c.left);
    scene.controls.set_right(c.right);
    EXPECT_EQ(c.steer, scene.controls.read().steer);
  }
}

TEST(MobileControlsSteer, TiltMapsItsSidewaysComponentAndIgnoresTheOtherControls) {
  struct Case {
    float tilt_x;
    float steer;
  };
  // Steer is twice the tilt, clamped to one: 0.25 gives 0.5, 0.5 is already full lock, and -2
  // would give -4 but stops at -1.
  const Case cases[] = {{0, 0}, {0.25f, 0.5f}, {-0.25f, -0.5f}, {0.5f, 1}, {1.5f, 1}, {-2, -1}};
  ControlsScene scene;
  scene.controls.select_mode(MobileControls::kTilt);
  scene.controls.set_left(true);  // the steering buttons are hidden in this mode
  scene.controls.set_wheel_angle(90);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt x " << c.tilt_x);
    // The non-zero second and third components must leave the result unchanged.
    scene.world.input().set_tilt({c.tilt_x, -0.9f, 0.3f});
    EXPECT_FLOAT_EQ(c.steer, scene.controls.read().steer);
  }
}

TEST(MobileControlsSteer, WheelMapsItsAngleAndIgnoresTheOtherControls) {
  struct Case {
    float degrees;
    float max_wheel_angle;
    float steer;
  };
  // Steer is degrees / max_wheel_angle, clamped: 30 / 60 = 0.5 and -270 / 90 = -3 becomes -1. The
  // 400 of 540 case shows that an angle past a full turn is not wrapped to 40.
  const Case cases[] = {{0, 90, 0},   {45, 90, 0.5f}, {-45, 90, -0.5f}, {90, 90, 1},
                        {180, 90, 1}, {-270, 90, -1}, {30, 60, 0.5f},   {400, 540, 400.0f / 540}};
  ControlsScene scene;
  scene.controls.select_mode(MobileControls::kSteeringWheel);
  scene.controls.set_right(true);
  scene.world.input().set_tilt({-0.5f, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " of " << c.max_wheel_angle);
    scene.controls.max_wheel_angle = c.max_wheel_angle;
    scene.controls.set_wheel_angle(c.degrees);
    EXPECT_FLOAT_EQ(c.steer, scene.controls.read().steer);
  }
}

TEST(MobileControlsPedals, GasAndBrakeWorkInEveryMode) {
  ControlsScene scene;
  for (int mode :
       {MobileControls::kButtons, MobileControls::kTilt, MobileControls::kSteeringWheel}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    scene.controls.select_mode(mode);
    // Both pedals are written each time because the previous mode leaves the brake pressed and the
    // scene is shared.
    scene.controls.set_gas(true);
    scene.controls.set_brake(false);
    EXPECT_EQ(1.0f, scene.controls.read().throttle);
    EXPECT_EQ(0.0f, scene.controls.read().brake);
    scene.controls.set_gas(false);
    scene.controls.set_brake(true);
    EXPECT_EQ(0.0f, scene.controls.read().throttle);
    EXPECT_EQ(1.0f, scene.controls.read().brake);
  }
}

}  // namespace
}  // namespace vehicle
