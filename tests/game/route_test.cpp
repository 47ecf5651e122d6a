/*
 * Runs a level's checkpoint route and checks three views of it against each other: the index of
 * the current checkpoint, the checkpoint objects that are switched on, and the direction of the
 * arrow. A test starts a level, then moves the route on either by putting a vehicle into a
 * checkpoint's trigger and stepping physics, or by calling EnableNextCheckPoint directly. Some
 * tests also destroy entries or replace the whole route, to pin down what the arrow does when its
 * target is absent or changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/level/checkpoints_script.hpp"
#include "game/level/general.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

using engine::Quat;
using engine::Vec3;

class Route : public LevelFixture {
 protected:
  // Drives `vehicle` into checkpoint `i` and lets a physics step see it.
  void drive_into(engine::SceneObject& vehicle, std::size_t i) {
    vehicle.set_position(scene().checkpoints[i]->position());
    physics_step();
    // Takes the vehicle off the checkpoint and steps again, so that the next call starts from the
    // parking spot and not from inside the last checkpoint.
    vehicle.set_position(kParked);
    physics_step();
  }
  // Whether the arrow's forward direction points at `target`.
  void expect_arrow_points_at(const engine::SceneObject& target) {
    const engine::SceneObject& arrow = *scene().arrow;
    // Normalizing drops the distance, so only the direction counts. The target must not stand
    // exactly at the arrow, where there is no direction to compare.
    const Vec3 want = engine::normalized(target.position() - arrow.position());
    const Vec3 have = arrow.forward();
    EXPECT_NEAR(want.x, have.x, 1e-3);
    EXPECT_NEAR(want.y, have.y, 1e-3);
    EXPECT_NEAR(want.z, have.z, 1e-3);
  }
  // Each checkpoint's own active flag, in route order. Every entry must still exist, because each
  // pointer is dereferenced; tests that destroy checkpoints look at single entries instead.
  std::vector<bool> shown() {
    std::vector<bool> out;
    for (auto* cp : scene().checkpoints)
      out.push_back(cp->active_self());
    return out;
  }
};

TEST_F(Route, TheArrowPointsAtTheFirstCheckpointBeforePlayStarts) {
  start_level(1);
  // The open objective panel shows that play has not begun; the arrow must be aimed already.
  ASSERT_TRUE(scene().objective_panel->active_self());
  expect_arrow_points_at(*scene().checkpoints[0]);
}

TEST_F(Route, TheTractorAdvancesTheRouteAndTheTrailerDoesNot) {
  LevelScene& s = start_level(1);
  play();
  drive_into(*s.trailer, 0);
  EXPECT_EQ(0, general().current_checkpoint_index());
  EXPECT_EQ((std::vector<bool>{true, false, false}), shown());

  // The tractor is placed by hand and left there, so a single physics step has to be enough to
  // move the route on.
  s.tractor->set_position(s.checkpoints[0]->position());
  physics_step();
  EXPECT_EQ(1, general().current_checkpoint_index());
  EXPECT_EQ((std::vector<bool>{false, true, false}), shown());
  expect_arrow_points_at(*s.checkpoints[1]);
}

TEST_F(Route, TheLastCheckpointStaysCurrentOnceReached) {
  LevelScene& s = start_level(1);
  play();
  drive_into(*s.tractor, 0);
  drive_into(*s.tractor, 1);
  drive_into(*s.tractor, 2);
  EXPECT_EQ(2, general().current_checkpoint_index());
  EXPECT_EQ((std::vector<bool>{false, false, false}), shown());

  // Calls past the end must change nothing: an index that kept counting would read 5 here.
  for (int i = 0; i < 3; ++i)
    general().EnableNextCheckPoint();
  step();
  EXPECT_EQ(2, general().current_checkpoint_index());
  // The last checkpoint is hidden by now but still exists, so it stays a valid target for the
  // arrow.
  EXPECT_EQ(s.checkpoints[2], general().current_checkpoint().get());
  expect_arrow_points_at(*s.checkpoints[2]);
}

TEST_F(Route, AnAbsentEntryIsSkippedForTheNextPresentOne) {
  LevelSetup setup;
  setup.checkpoints = {{0, 0, 20}, {20, 0, 20}, {20, 0, 40}, {40, 0, 40}};
  LevelScene& s = start_level(1, setup);
  world.destroy_immediate(*s.checkpoints[1]);
  world.destroy_immediate(*s.checkpoints[2]);
  engine::LogCapture log;

  // One call goes from index 0 straight to 3, over the two destroyed entries.
  general().EnableNextCheckPoint();
  EXPECT_EQ(3, general().current_checkpoint_index());
  EXPECT_TRUE(s.checkpoints[3]->active_self());
  step();
  expect_arrow_points_at(*s.checkpoints[3]);
  // Two entries were skipped, yet the message is logged once for the call and the frame after it
  // together.
  EXPECT_EQ(1, log.count(kMissing));
}

TEST_F(Route, TheArrowKeepsItsRotationWithoutACurrentCheckpoint) {
  struct Case {
    const char* name;
    std::vector<Vec3> route;
    std::function<void(General&, LevelScene&)> leave_no_target;
  };
  const Case cases[] = {
      {"empty route", {}, [](General& g, LevelScene&) { g.EnableNextCheckPoint(); }},
      {"current entry gone",
       {{0, 0, 20}, {20, 0, 20}},
       [this](General&, LevelScene& s) { world.destroy_immediate(*s.checkpoints[0]); }},
      {"only absent entries ahead",
       {{0, 0, 20}},
       [](General& g, LevelScene& s) {
         // The null entry is the only one ahead. Unlike a present last checkpoint, which stays
         // current, this leaves no target.
         g.LoadNewCheckPoints({s.checkpoints[0]->handle(), nullptr});
         for (int i = 0; i < 3; ++i)
           g.EnableNextCheckPoint();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelSetup setup;
    setup.checkpoints = c.route;
    LevelScene& s = start_level(1, setup);
    // Set after the level has started, so that any later aiming of the arrow would show up as a
    // difference.
    const Quat held = Quat::euler(0, 123, 0);
    s.arrow->set_rotation(held);
    c.leave_no_target(general(), s);
    step(3);
    EXPECT_FALSE(general().current_checkpoint().present());
    EXPECT_LT(engine::angle(held, s.arrow->rotation()), 1e-3f);
  }
}

TEST_F(Route, ANewRouteMovesOnlyTheArrow) {
  std::vector<engine::SceneObject*> fresh;
  LevelSetup setup;
  // The lambda fills `fresh` while the level is being set up, so `fresh` has to outlive
  // start_level().
  setup.extra = [&fresh](engine::World& w) {
    for (float x : {-30.0f, -60.0f}) {
      auto& cp = w.create_object("NewRoute");
      cp.set_position({x, 0, 0});
      cp.set_active(false);
      fresh.push_back(&cp);
    }
  };
  LevelScene& s = start_level(8, setup);
  play();
  // Moves the old route to index 1 first, so that the reset to 0 by the new route can be seen.
  drive_into(*s.tractor, 0);
  ASSERT_EQ(1, general().current_checkpoint_index());

  std::vector<engine::ObjectRef> points = {*fresh[0], *fresh[1]};
  general().LoadNewCheckPoints(points);
  points[0] = *s.checkpoints[2];  // the route is a copy: the caller's array may change
  step();
  EXPECT_EQ(0, general().current_checkpoint_index());
  EXPECT_EQ((std::vector<bool>{false, true, false}), shown()) << "the old route changed";
  EXPECT_FALSE(fresh[0]->active_self());
  EXPECT_FALSE(fresh[1]->active_self());
  expect_arrow_points_at(*fresh[0]);

  // Loading switched neither new object on; advancing does so for the entry it arrives at.
  general().EnableNextCheckPoint();
  EXPECT_TRUE(fresh[1]->active_self());
  EXPECT_EQ(1, general().current_checkpoint_index());
}

TEST_F(Route, ACheckpointWithoutALevelControllerStillHidesItself) {
  auto& cp = world.create_object("CheckPoint");
  cp.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {4, 4, 4}, .trigger = true});
  cp.add<CheckPointsScript>();
  auto& tractor = mover(world, "Tractor", "Player");
  engine::LogCapture log;
  // The origin is the centre of the 4x4x4 trigger, so the next physics step finds the tractor
  // inside it.
  tractor.set_position({0, 0, 0});
  physics_step();
  EXPECT_FALSE(cp.active_self());
  EXPECT_EQ(1, log.count("no level controller"));
}

}  // namespace
}  // namespace game::test
