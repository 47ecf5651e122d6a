/*
 * Checks the goal zones that complete a level when the right part of the vehicle enters them. The
 * five zone scripts share a base class but name their objects and flag differently, so a `Kind`
 * hides the differences behind two functions and several tests run the same steps over the whole
 * table. `start_goal` adds the zone at the end of the level build; a test then calls `play`, moves
 * a vehicle onto the goal and runs a physics step so that the trigger notices it. A completion
 * swaps the before and after objects, hides the marker and shows the complete panel.
 */
#include "game/level/delivery_trigger.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/level/general.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

// Clear of the fixture's checkpoints, the nearest of which is at (20, 0, 40), so a vehicle placed
// here touches the goal zone alone.
constexpr engine::Vec3 kGoal{60, 0, 60};

// One of the five goal-zone behaviours: how to put it on a zone and read its flag.
struct Kind {
  // Used only to label failures; the behaviour is picked by the template arguments given to
  // `kind`.
  const char* name;
  // The tag of the one vehicle part that may complete the level in this zone.
  const char* tag;
  std::function<DeliveryTrigger&(engine::SceneObject& zone, engine::SceneObject& before,
                                 engine::SceneObject& after)>
      add;
  // Takes only a trigger made by the same entry's `add`, because the cast down to the concrete
  // class is not checked.
  std::function<bool(DeliveryTrigger&)> flag;
};

// The fields are passed as pointers to members in the template arguments, so one function serves
// classes whose fields have different names, and the two lambdas need no captures.
template <class T, engine::ObjectRef T::*Before, engine::ObjectRef T::*After, bool T::*Flag>
Kind kind(const char* name, const char* tag) {
  return {name, tag,
          [](engine::SceneObject& zone, engine::SceneObject& before,
             engine::SceneObject& after) -> DeliveryTrigger& {
            T& t = zone.add<T>();
            t.*Before = before;
            t.*After = after;
            return t;
          },
          [](DeliveryTrigger& t) { return static_cast<T&>(t).*Flag; }};
}

// Two tests pick an entry by position: 0 is a zone for "Player" and 3 one for "Trailer".
// Reordering the table changes which script they cover.
const Kind kKinds[] = {
    kind<TrolleyScript, &TrolleyScript::TrolleyToAttach, &TrolleyScript::TrolleyAttached,
         &TrolleyScript::_isAttach>("TrolleyScript", "Player"),
    kind<FinalColliderScript, &FinalColliderScript::LogsLoaded, &FinalColliderScript::LogsUnLoaded,
         &FinalColliderScript::_isLoad>("FinalColliderScript", "Player"),
    kind<OilDrumFinalColliderScript, &OilDrumFinalColliderScript::DrumLoaded,
         &OilDrumFinalColliderScript::DrumToUnLoad, &OilDrumFinalColliderScript::_isLoad>(
        "OilDrumFinalColliderScript", "Player"),
    kind<SandBagFinalCollider, &SandBagFinalCollider::BagsToLoad, &SandBagFinalCollider::BagsLoaded,
         &SandBagFinalCollider::_isLoad>("SandBagFinalCollider", "Trailer"),
    kind<SandBagUnloadFinalScript, &SandBagUnloadFinalScript::BagsToUnLoad,
         &SandBagUnloadFinalScript::BagsUnLoaded, &SandBagUnloadFinalScript::_isLoad>(
        "SandBagUnloadFinalScript", "Trailer"),
};

// Counts the physics steps, to compare with what happened on them.
class StepCounter : public engine::Behaviour {
 public:
  void physics_step(float) override { ++steps; }
  int steps = 0;
};

struct GoalOptions {
  bool marker = true;       // the zone has its mesh renderer
  bool one_object = false;  // before and after are the same object
};

class DeliveryZone : public LevelFixture {
 protected:
  // A level with the goal zone of `k`; its objects start the wrong way round and the second view
  // on, as a scene might leave them.
  DeliveryTrigger& start_goal(const Kind& k, GoalOptions options = {}) {
    LevelSetup setup;
    // `options` is captured by copy because the fixture keeps this function after `start_goal`
    // returns and would run it again if the level were reloaded. `k` can stay a reference, since
    // callers pass entries of the table above.
    setup.extra = [this, &k, options](engine::World& w) {
      zone_ = &w.create_object("Goal");
      zone_->set_position(kGoal);
      zone_->add<engine::BoxCollider>(
          engine::BoxDef{.center = {}, .size = {6, 6, 6}, .trigger = true});
      if (options.marker) zone_->add<engine::MeshRenderer>();
      before_ = &w.create_object("Before");
      after_ = options.one_object ? before_ : &w.create_object("After");
      before_->set_active(false);
      trigger_ = &k.add(*zone_, *before_, *after_);
      // The cameras exist by now because `extra` runs last in the scene build.
      trigger_->MainCamera = *scene().main_camera;
      trigger_->SecondryCamera = *scene().second_camera;
    };
    start_level(2, setup);
    return *trigger_;
  }
  // Every tag other than "Player" gives the trailer, so the test that needs a "CART" makes its own
  // object.
  engine::SceneObject& vehicle(const char* tag) {
    return std::string(tag) == "Player" ? *scene().tractor : *scene().trailer;
  }
  // Needs a zone built with its marker, as the renderer is used without a null check.
  bool marker_drawn() { return zone_->get<engine::MeshRenderer>()->enabled; }

  // These point into the scene built last; each `start_goal` sets them anew, and earlier values
  // must not be used after it.
  engine::SceneObject* zone_ = nullptr;
  engine::SceneObject* before_ = nullptr;
  engine::SceneObject* after_ = nullptr;
  DeliveryTrigger* trigger_ = nullptr;
};

TEST_F(DeliveryZone, StartsWithTheBeforeObjectShownAndTheMainView) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    DeliveryTrigger& t = start_goal(k);
    EXPECT_TRUE(before_->active_self());
    EXPECT_FALSE(after_->active_self());
    EXPECT_FALSE(k.flag(t));
    EXPECT_TRUE(scene().main_camera->active_self());
    EXPECT_FALSE(scene().second_camera->active_self());
    // `start_goal` never sets this field, so the trigger has to find the tractor itself, even in
    // the zones that react to the trailer.
    EXPECT_EQ(scene().tractor, t.PlayerVehicle.get());
  }
}

TEST_F(DeliveryZone, OnlyItsOwnPartOfTheVehicleCompletesTheLevel) {
  for (const Kind& k : kKinds) {
    for (const char* tag : {"Player", "Trailer", "CART"}) {
      SCOPED_TRACE(std::string(k.name) + " with " + tag);
      DeliveryTrigger& t = start_goal(k);
      play();
      engine::SceneObject& visitor =
          std::string(tag) == "CART" ? mover(world, "Cart", "CART") : vehicle(tag);
      visitor.set_position(kGoal);
      physics_step();
      // One expected value drives all six checks. For example, the "Trailer" zone visited by
      // "Player" must leave the before object shown, the marker drawn and the level unfinished.
      const bool completes = std::string(tag) == k.tag;
      EXPECT_EQ(completes, scene().complete_panel->active_self());
      EXPECT_EQ(completes, General::_Complete);
      EXPECT_EQ(completes, k.flag(t));
      EXPECT_EQ(completes, after_->active_self());
      EXPECT_EQ(!completes, before_->active_self());
      EXPECT_EQ(!completes, marker_drawn());
    }
  }
}

TEST_F(DeliveryZone, DrivingThroughCompletesOnTheFirstStepInside) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    start_goal(k);
    play();
    engine::SceneObject& v = vehicle(k.tag);
    v.set_position(kGoal);
    physics_step();
    // Leaving right away shows that a single visit is enough and that going out undoes nothing.
    v.set_position(kParked);
    physics_step();
    EXPECT_TRUE(scene().complete_panel->active_self());
    EXPECT_TRUE(after_->active_self());
    EXPECT_FALSE(before_->active_self());
    // The zone stands in level 2, so completing it stores the key that unlocks level 3.
    EXPECT_EQ(1, world.preferences().get_int("Level03"));
  }
}

TEST_F(DeliveryZone, StayingInsideCompletesAgainOnEveryStepUntilTimeStops) {
  const Kind& k = kKinds[0];
  start_goal(k);
  play();
  // Added before the vehicle moves in, so that no physics step inside the zone goes uncounted.
  auto& counter = world.create_object("Counter").add<StepCounter>();
  engine::LogCapture log;
  vehicle(k.tag).set_position(kGoal);
  step(5);  // less than the 0.1 s before the ad step
  ASSERT_GE(counter.steps, 2);
  // Each completion queues another ad step, so the number pending equals the number of
  // completions.
  EXPECT_EQ(counter.steps, pending_ads()) << "one completion per physics step inside";
  EXPECT_EQ(1.0f, world.time().time_scale());

  step(10);
  ASSERT_EQ(0.0f, world.time().time_scale());
  const int steps = counter.steps;
  const int pending = pending_ads();
  step(30);
  EXPECT_EQ(steps, counter.steps);
  EXPECT_EQ(pending, pending_ads()) << "completions went on after time stopped";
  // The first ad step stops game time, so the others queued behind it never come due and only one
  // interstitial is requested.
  EXPECT_EQ(1, log.count(kInterstitial));
}

TEST_F(DeliveryZone, LeavingAndComingBackAfterCompletionChangesNothingVisible) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    DeliveryTrigger& t = start_goal(k);
    play();
    engine::SceneObject& v = vehicle(k.tag);
    v.set_position(kGoal);
    physics_step();
    ASSERT_TRUE(after_->active_self());
    step(10);  // the ad step stops time once; running it again keeps physics going
    world.time().set_time_scale(1);
    v.set_position(kParked);
    physics_step();
    // The flag tells whether the vehicle is inside now and drops when it leaves, while the swapped
    // objects and the hidden marker stay as completion left them.
    EXPECT_FALSE(k.flag(t));
    EXPECT_FALSE(marker_drawn());
    EXPECT_TRUE(after_->active_self());
    EXPECT_FALSE(before_->active_self());
    EXPECT_TRUE(scene().complete_panel->active_self());

    v.set_position(kGoal);
    physics_step();
    EXPECT_TRUE(k.flag(t));
    EXPECT_FALSE(marker_drawn());
    EXPECT_TRUE(after_->active_self());
    EXPECT_FALSE(before_->active_self());
  }
}

// With one object in both roles the last write to it decides, so this fixes the order: the before
// object has to be written last, both at the start and on completion.
TEST_F(DeliveryZone, OneObjectAsBeforeAndAfterIsShownFirstAndHiddenOnCompletion) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    GoalOptions options;
    options.one_object = true;
    start_goal(k, options);
    EXPECT_TRUE(before_->active_self());
    play();
    vehicle(k.tag).set_position(kGoal);
    physics_step();
    EXPECT_FALSE(before_->active_self());
    EXPECT_TRUE(scene().complete_panel->active_self());
  }
}

TEST_F(DeliveryZone, AZoneWithoutItsMarkerStillCompletesAndSaysSoOnce) {
  const Kind& k = kKinds[3];
  GoalOptions options;
  options.marker = false;
  start_goal(k, options);
  play();
  engine::LogCapture log;
  vehicle(k.tag).set_position(kGoal);
  // Several physics steps run inside the zone and each completes the level again, yet the absent
  // marker may be logged only once.
  step(5);
  EXPECT_TRUE(after_->active_self());
  EXPECT_FALSE(before_->active_self());
  EXPECT_TRUE(scene().complete_panel->active_self());
  EXPECT_EQ(1, log.count(kMissing));
}

TEST_F(DeliveryZone, AZoneOutsideALevelSwapsItsObjectsAndSaysOnceThatNoControllerIsThere) {
  auto& before = world.create_object("Before");
  auto& after = world.create_object("After");
  auto& zone = world.create_object("Goal");
  zone.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {6, 6, 6}, .trigger = true});
  zone.add<engine::MeshRenderer>();
  auto& trolley = zone.add<TrolleyScript>();
  trolley.TrolleyToAttach = before;
  trolley.TrolleyAttached = after;
  auto& tractor = mover(world, "Tractor", "Player");
  // A frame with the tractor still parked, so that the capture below starts after the zone's first
  // frame and sees only what the visit logs.
  world.step(kFrame);
  engine::LogCapture log;
  tractor.set_position({0, 0, 0});
  for (int i = 0; i < 5; ++i)
    world.step(kFrame);
  EXPECT_TRUE(after.active_self());
  EXPECT_FALSE(before.active_self());
  EXPECT_EQ(1, log.count("General " + std::string(kMissing)));
}

}  // namespace
}  // namespace game::test
