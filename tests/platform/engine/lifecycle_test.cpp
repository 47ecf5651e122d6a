// Objects and behaviours from birth to removal: activation, wake, enable and disable, destruction,
// and changes made from inside any callback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/collider.hpp"
#include "platform/engine/ui.hpp"
#include "platform/engine/world.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---------------------------------------------------------------- wake

// How a behaviour ends up live on an active object for the first time.
struct WakeCase {
  const char* name;
  void (*arrange)(EngineTest& t);    // makes probe "P", not yet live
  void (*make_live)(EngineTest& t);  // the moment it must wake
};

class Wake : public EngineTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(Wake, RunsOnceTheFirstTimeTheBehaviourIsLiveOnAnActiveObjectAndEnableFollows) {
  GetParam().arrange(*this);
  // Arranging must not wake P. A helper probe that woke during the arrangement has to be cleared
  // from the journal first, or it would be counted here.
  EXPECT_THAT(who(journal, "wake"), IsEmpty());
  GetParam().make_live(*this);
  // The filter is needed because other probes may write to the journal in the same step, as Host
  // does when it attaches P. Taking the journal also empties it, so the check below starts from
  // nothing.
  EXPECT_THAT(only(take(journal), "P."), ElementsAre("P.wake", "P.enable"));

  SceneObject* p = world.find("P");
  ASSERT_NE(nullptr, p);
  // Two rounds off and on give only disable and enable. A second wake would appear as an extra
  // entry in the exact list below.
  for (int i = 0; i < 2; ++i) {
    p->set_active(false);
    p->set_active(true);
  }
  EXPECT_THAT(take(journal), ElementsAre("P.disable", "P.enable", "P.disable", "P.enable"));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Wake,
    ::testing::Values(
        WakeCase{"AtLoad",
                 [](EngineTest& t) {
                   t.world.scenes().set_build_list({{"S", [&t](World&) { t.probe("P"); }}});
                 },
                 [](EngineTest& t) { t.world.load_first_scene(0); }},
        WakeCase{"AtALoadRequestedInAFrame",
                 [](EngineTest& t) {
                   t.world.scenes().set_build_list({{"S", [&t](World&) { t.probe("P"); }}});
                   // This only asks for the load. The scene is built in the next step, so P does
                   // not exist yet when the arrangement ends.
                   t.world.scenes().load("S");
                 },
                 [](EngineTest& t) { t.step(); }},
        WakeCase{"AtCreation", [](EngineTest&) {}, [](EngineTest& t) { t.probe("P"); }},
        WakeCase{"AtRunTimeAttachInAFrame",
                 [](EngineTest& t) {
                   // The object is live before it has any probe, so attaching one is the moment
                   // that must wake it.
                   SceneObject& p = t.object("P");
                   t.probe("Host", nullptr, {.every_frame = [&p, &t](Probe& host) {
                             p.add<Probe>(t.journal, "P");
                             // Clears the action after its first run, so that a later frame would
                             // not attach a second probe to P.
                             host.actions.every_frame = nullptr;
                           }});
                   // Throws away Host's own wake and enable, which would break the check that
                   // nothing has woken yet.
                   take(t.journal);
                 },
                 [](EngineTest& t) { t.step(); }},
        WakeCase{"AtFirstActivation",
                 [](EngineTest& t) {
                   SceneObject& p = t.object("P");
                   p.set_active(false);
                   // Attaching to an inactive object must not wake the probe; that waits for the
                   // activation.
                   p.add<Probe>(t.journal, "P");
                 },
                 [](EngineTest& t) {
                   // Inactive objects are not found; reach it through the scene walk.
                   t.world.visit_scene_order([](SceneObject& o) {
                     if (o.name() == "P") o.set_active(true);
                     return true;
                   });
                 }},
        WakeCase{"AtFirstActivationOfAParent",
                 [](EngineTest& t) {
                   // P's own flag stays set here. Only the inactive parent keeps it from being
                   // live, so switching the parent on has to be enough to wake it.
                   SceneObject& parent = t.object("Parent");
                   parent.set_active(false);
                   t.probe("P", &parent);
                 },
                 [](EngineTest& t) {
                   t.world.visit_scene_order([](SceneObject& o) {
                     if (o.name() == "Parent") o.set_active(true);
                     return true;
                   });
                 }},
        WakeCase{"AtActivationOfAnObjectLoadedInactive",
                 [](EngineTest& t) {
                   // Switching P off while the scene is still being built comes before the wakes
                   // of the load, so P stays asleep. Outside a load, probe() would already have
                   // woken it by the time it returned.
                   t.world.scenes().set_build_list(
                       {{"S", [&t](World&) { t.probe("P").object().set_active(false); }}});
                   t.world.load_first_scene(0);
                 },
                 [](EngineTest& t) {
                   t.world.visit_scene_order([](SceneObject& o) {
                     if (o.name() == "P") o.set_active(true);
                     return true;
                   });
                 }}),
    test_support::CaseName{});

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, EveryWakeOfALoadComesBeforeAnyFirstFrameStepWhichPrecedesPhysics) {
  world.scenes().set_build_list({
      {"Menu", [](World&) {}},
      {"Level",
       [this](World&) {
         // A creates another probe from inside its wake. The new one wakes and is enabled before
         // A's wake is over, so both its entries stand between A.wake and A.enable.
         probe("A", nullptr, {.wake = [this](Probe&) { probe("MadeByA"); }});
         probe("B");
         SceneObject& body = probe("C").object();
         // The body and the collider bring C into the physics simulation, so that the order is
         // checked with physics taking part.
         body.add<Body>();
         body.add<BoxCollider>();
       }},
  });
  ASSERT_TRUE(world.load_first_scene(0));
  world.scenes().load("Level");
  // The requested load happens in this step and yields wakes and enables only. The exact list
  // shows that no first-frame call slips into the same step.
  step(1, 0.1);
  EXPECT_THAT(take(journal), ElementsAre("A.wake", "MadeByA.wake", "MadeByA.enable", "A.enable",
                                         "B.wake", "B.enable", "C.wake", "C.enable"));
  step(1, 0.1);
  const Journal frame = take(journal);
  // Stops the test here if the journal is too short, because the code below takes four entries by
  // iterator and reads frame[4].
  ASSERT_GE(frame.size(), 5u);
  // First-frame calls come in the order of the wakes, which puts MadeByA ahead of B and C.
  EXPECT_THAT(
      std::vector<std::string>(frame.begin(), frame.begin() + 4),
      ElementsAre("A.first_frame", "MadeByA.first_frame", "B.first_frame", "C.first_frame"));
  // The first physics call comes right after the last first-frame call. The frame of 0.1 is long
  // enough to hold at least one physics step.
  EXPECT_EQ("A.physics_step", frame[4]);
}

// ---------------------------------------------------------------- activation

struct Move {
  // Names the move in the failure message, since all moves run in one loop.
  const char* what;
  std::function<void()> act;
  // The complete list of journal entries the move may cause, in order. An empty list means the
  // move must cause no call at all.
  std::vector<std::string> calls;  // expected
};

TEST_F(Lifecycle, EnableAndDisableFollowEachChangeOfActiveInSceneAndNothingElse) {
  SceneObject& root = probe("Root").object();
  SceneObject& mid = probe("Mid", &root).object();
  SceneObject& leaf = probe("Leaf", &mid).object();
  // A plain object without a probe, so the shelf itself never writes to the journal.
  SceneObject& shelf = object("Shelf");
  shelf.set_active(false);
  take(journal);

  // The order of the moves matters, as each one starts from the state the last one left. For
  // example, mid is switched off while root is inactive, which is silent. Switching root on then
  // enables Root alone, because mid's own flag is clear, and only the next move brings back Mid
  // and Leaf together.
  const std::vector<Move> moves{
      {"root off",
       [&] { root.set_active(false); },
       {"Root.disable", "Mid.disable", "Leaf.disable"}},
      {"root off again", [&] { root.set_active(false); }, {}},
      {"mid off under an inactive root", [&] { mid.set_active(false); }, {}},
      {"root on", [&] { root.set_active(true); }, {"Root.enable"}},
      {"mid on", [&] { mid.set_active(true); }, {"Mid.enable", "Leaf.enable"}},
      {"mid on again", [&] { mid.set_active(true); }, {}},
      {"leaf off", [&] { leaf.set_active(false); }, {"Leaf.disable"}},
      {"leaf on", [&] { leaf.set_active(true); }, {"Leaf.enable"}},
      {"leaf moved under an inactive object", [&] { leaf.set_parent(&shelf); }, {"Leaf.disable"}},
      {"leaf's own flag cleared while inactive in the scene", [&] { leaf.set_active(false); }, {}},
      {"leaf moved back, its own flag still clear", [&] { leaf.set_parent(&mid); }, {}},
      {"leaf on once more", [&] { leaf.set_active(true); }, {"Leaf.enable"}},
      {"recursive on over an active tree", [&] { root.set_active_recursively(true); }, {}},
  };
  for (const Move& move : moves) {
    move.act();
    // Taking the journal after each move empties it, so a stray call is blamed on the move that
    // caused it.
    EXPECT_EQ(move.calls, take(journal)) << move.what;
  }
}

TEST_F(Lifecycle, RecursiveActivationSetsTheOwnFlagOfEveryDescendant) {
  SceneObject& root = probe("Root").object();
  SceneObject& mid = probe("Mid", &root).object();
  SceneObject& leaf = probe("Leaf", &mid).object();
  // Leaves Root as the only one of the three that is active in the scene, while leaf's own flag is
  // still set.
  mid.set_active(false);
  take(journal);

  // Mid and Leaf were not active in the scene, so they get no disable call, yet the call still
  // clears leaf's own flag.
  root.set_active_recursively(false);
  EXPECT_THAT(take(journal), ElementsAre("Root.disable"));
  EXPECT_FALSE(mid.active_self());
  EXPECT_FALSE(leaf.active_self());

  // The plain setter touches root's flag alone. The flags below it were cleared by the recursive
  // call and stay that way.
  root.set_active(true);
  EXPECT_THAT(take(journal), ElementsAre("Root.enable"));
  EXPECT_FALSE(leaf.active_in_scene());

  // Root is already on and gets no call. The descendants are enabled from the top down, Mid before
  // Leaf.
  root.set_active_recursively(true);
  EXPECT_THAT(take(journal), ElementsAre("Mid.enable", "Leaf.enable"));
  EXPECT_TRUE(leaf.active_self());
  EXPECT_TRUE(leaf.active_in_scene());
}

TEST_F(Lifecycle, ARoutineStartedInOnEnableRunsItsFirstSegmentInsideTheEnablingCall) {
  SceneObject& parent = object("Parent");
  // The routine writes its first entry and then waits for the next frame. This test never steps,
  // so R.segment1 can only come from inside the call that enables P.
  Probe& p = probe("P", &parent, {.on_enable = [this](Probe& self) {
                     self.start_routine(recorded_routine(journal, "R", {kNextFrame}));
                   }});
  EXPECT_THAT(take(journal), ElementsAre("P.wake", "P.enable", "R.segment1")) << "inside add";
  p.object().set_active(false);
  take(journal);
  // Each enable starts a new routine, which is why segment1 appears again rather than a second
  // segment.
  p.object().set_active(true);
  EXPECT_THAT(take(journal), ElementsAre("P.enable", "R.segment1")) << "inside set_active";
  parent.set_active(false);
  take(journal);
  // P's own flag does not change here. It is enabled through its parent, and the routine must
  // still start before the parent's call returns.
  parent.set_active(true);
  EXPECT_THAT(take(journal), ElementsAre("P.enable", "R.segment1")) << "inside the parent's";
}

TEST_F(Lifecycle, InactiveObjectsGetNoFrameStepsAndOnesSwitchedOffEarlierInAPassGetNoMore) {
  Probe& never = probe("Never");
  // Never has already woken and been enabled at this point, so only its inactive state can keep
  // the frame calls away.
  never.object().set_active(false);
  // Made after the switcher, so later in every pass.
  probe("Switcher", nullptr, {.every_frame = [&](Probe& self) {
          // find() does not return inactive objects, so in later frames, when Late is already off,
          // the pointer is null and nothing happens.
          if (SceneObject* late = self.world().find("Late")) late->set_active(false);
        }});
  probe("Late");
  take(journal);
  step(1, 0.1);
  EXPECT_THAT(only(journal, "Never."), IsEmpty());
  // Late may have had calls from earlier in the frame, such as its first-frame call, so the checks
  // look for single entries instead of an exact list. Switcher turns it off before its turn in the
  // every-frame pass, so that call and the one after the frame must both be missing.
  const Journal late = only(take(journal), "Late.");
  EXPECT_THAT(late, ::testing::Contains("Late.disable"));
  EXPECT_THAT(late, ::testing::Not(::testing::Contains("Late.every_frame")));
  EXPECT_THAT(late, ::testing::Not(::testing::Contains("Late.after_frame")));
  step(1, 0.1);
  EXPECT_THAT(only(journal, "Late."), IsEmpty());
}

// ---------------------------------------------------------------- destruction

TEST_F(Lifecycle, DestroyStopsEveryCallAtOnceButTheObjectStaysPresentUntilTheFrameEnds) {
  // The victim gets many sources of callbacks: this trigger zone to overlap, a button, a timed
  // call, a routine and the ordinary frame steps. None of them may reach it once it is destroyed.
  object("Zone").add<BoxCollider>(BoxDef{.size = {2, 2, 2}, .trigger = true});
  SceneObject& ui = object("UI");
  ui.add<Canvas>();
  Probe& victim = probe("Victim", &ui);
  victim.object().add<Body>();
  victim.object().add<BoxCollider>();
  victim.object().add<Button>().on_click(victim, &Probe::Ping);
  Probe& child = probe("Child", &victim.object());
  const ObjectRef victim_ref = victim.object().handle();
  const ObjectRef child_ref = child.object().handle();
  bool present_in_frame = false;
  // Runs late in the same frame as the destroy, and records whether the handles to the victim and
  // its child still resolve at that point.
  probe("Watcher", nullptr, {.after_frame = [&](Probe&) {
          present_in_frame = victim_ref.present() && child_ref.present();
        }});
  // Gets the first-frame calls and the first physics contacts out of the way before the calls
  // below are lined up.
  step(1, 0.1);

  victim.invoke("Ping", 0, &Probe::Ping);
  // The routine's name begins with "Victim.", so a segment that ran after the destroy would pass
  // the filter below and fail the exact match.
  victim.start_routine(recorded_routine(journal, "Victim.routine", {kNextFrame}));
  world.click("UI/Victim");
  // The destroy is done by an event inside the next step, when the timed call, the routine and the
  // click have all been requested.
  world.post_event([&] {
    world.destroy(victim.object());
    victim.object().set_active(false);  // no disable either
  });
  // Drops what setting up has written, such as the first segment of the routine, which runs inside
  // start_routine().
  take(journal);
  step(1, 0.1);

  EXPECT_TRUE(present_in_frame);
  // The destroy handler is the victim's only entry: no ping, no routine segment, no frame step and
  // no disable.
  EXPECT_THAT(only(journal, "Victim."), ElementsAre("Victim.destroy"));
  EXPECT_THAT(only(journal, "Child."), ElementsAre("Child.destroy"));
  EXPECT_FALSE(victim_ref.present());
  EXPECT_FALSE(child_ref.present());
  EXPECT_EQ(nullptr, world.find("Child"));
}

TEST_F(Lifecycle, DestroyImmediateRemovesTheSubtreeInsideTheCall) {
  SceneObject& root = probe("Root").object();
  probe("Child", &root);
  // Counted with both root and child in place, so that the difference after the call covers the
  // whole subtree.
  const std::size_t before = world.object_count();
  const ObjectRef child = world.find("Child")->handle();
  take(journal);

  world.destroy_immediate(root);
  // Handlers run from the top down, the parent's before the child's, and before
  // destroy_immediate() returns.
  EXPECT_THAT(take(journal), ElementsAre("Root.destroy", "Child.destroy"));
  EXPECT_EQ(nullptr, world.find("Root"));
  EXPECT_FALSE(child.present());
  EXPECT_EQ(before - 2, world.object_count());
  // A further frame must not run the handlers a second time.
  step();
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Lifecycle, DestroyHandlersRunOnlyForBehavioursThatWoke) {
  SceneObject& sleeper = object("Sleeper");
  sleeper.set_active(false);
  // The probe is attached while the object is inactive, so it never wakes, and its removal has to
  // be silent.
  sleeper.add<Probe>(journal, "Sleeper");
  world.destroy_immediate(sleeper);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(Lifecycle, ADestroyHandlerThatDestroysItsOwnRemovalAgainRunsOnce) {
  SceneObject& root = probe("Root").object();
  probe("Child", &root, {.on_destroy = [&root](Probe& self) {
          // Both calls come while the removal of root is still under way: one aims at the whole
          // subtree again, the other at the child alone. Neither may start a second removal, or
          // handlers would run twice and slots would be freed twice.
          self.world().destroy_immediate(root);
          self.world().destroy_immediate(self.object());
        }});
  probe("Other");
  take(journal);
  world.destroy_immediate(root);
  EXPECT_THAT(take(journal), ElementsAre("Root.destroy", "Child.destroy"));
  // The freed slots are handed out once each: two new objects never share one.
  SceneObject& a = object("A");
  SceneObject& b = object("B");
  EXPECT_NE(a.id(), b.id());
  // Each handle has to lead back to its own object, which would fail if both had been given one
  // slot.
  EXPECT_EQ(&a, a.handle().get());
  EXPECT_EQ(&b, b.handle().get());
  // A frame of zero length brings no physics step, so the list below has none. It also shows that
  // an unrelated probe goes on as normal after the nested removal.
  step(1, 0);
  EXPECT_THAT(only(journal, "Other."),
              ElementsAre("Other.first_frame", "Other.every_frame", "Other.after_frame"));
}

TEST_F(Lifecycle, WhatIsAttachedToADestroyedObjectTakesNoPartAndGoesWithIt) {
  SceneObject& doomed = probe("Doomed").object();
  // The deferred form keeps the object in memory until the frame ends, so `doomed` can still be
  // used in the lines below.
  world.destroy(doomed);
  doomed.add<Probe>(journal, "Attached");
  probe("Beneath", &doomed);
  const ObjectRef beneath = world.find("Beneath")->handle();
  step();
  // Not even a wake is allowed: what joins an object already marked for removal is never brought
  // to life.
  EXPECT_THAT(only(journal, "Attached."), IsEmpty());
  EXPECT_THAT(only(journal, "Beneath."), IsEmpty());
  EXPECT_FALSE(beneath.present());
}

TEST_F(Lifecycle, AttachingInADestroyHandlerLeavesNothingBehind) {
  probe("Host", nullptr, {.on_destroy = [this](Probe& self) {
          // Adds a component and a child object to the host while the host is being removed, the
          // moment at which either could be missed by the clean-up.
          self.object().add<Probe>(journal, "Late");
          probe("Orphan", &self.object());
        }});
  world.destroy_immediate(*world.find("Host"));
  step(2);
  EXPECT_THAT(only(journal, "Late."), IsEmpty());
  EXPECT_THAT(only(journal, "Orphan."), IsEmpty());
  // Host was the only object made by the test itself, so a count of zero shows that Orphan was
  // removed too.
  EXPECT_EQ(0u, world.object_count());
}

// ---------------------------------------------------------------- changes from any callback

enum class Change {
  CreateAnObject,
  DestroyAnother,
  DestroyAnotherImmediately,
  DeactivateAnother,
  DestroyItselfImmediately,
};

// Serves both the failure output and the names of the generated tests, so the strings must hold
// only letters, digits and underscores, as GoogleTest requires for parameter names.
const char* name_of(Change c) {
  switch (c) {
    case Change::CreateAnObject:
      return "CreateAnObject";
    case Change::DestroyAnother:
      return "DestroyAnother";
    case Change::DestroyAnotherImmediately:
      return "DestroyAnotherImmediately";
    case Change::DeactivateAnother:
      return "DeactivateAnother";
    case Change::DestroyItselfImmediately:
      return "DestroyItselfImmediately";
  }
  return "?";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// enum. Without it a failure would not print the change by name.
void PrintTo(Change c, std::ostream* os) {
  *os << name_of(c);
}

// Where the host makes its change: it arranges for `change` to run in that callback.
struct CallbackCase {
  const char* name;
  void (*arrange)(EngineTest& t, std::function<void(Probe&)> change);
};

// Waiting a frame first means the change is made by a resumed routine and not inside
// start_routine(). `change` is taken by value so that the coroutine keeps its own copy across the
// wait; a reference could outlive the function it refers to.
Routine changing_routine(Probe& host, std::function<void(Probe&)> change) {
  co_await next_frame();
  change(host);
}

class ChangeFromACallback : public EngineTest,
                            public ::testing::WithParamInterface<std::tuple<CallbackCase, Change>> {
};

TEST_P(ChangeFromACallback, IsToleratedAndTakesEffectAtOnce) {
  const auto& [where, change] = GetParam();
  // Made before the host is arranged, so the victim comes first wherever creation order decides.
  Probe& victim = probe("Victim");
  bool done = false;
  auto act = [this, &victim, &done, change = change](Probe& host) {
    // The flag is set before the change is made. Many callbacks come round every frame, and a
    // change can lead back into the same callback, as when a destroy handler destroys its own
    // host; both must find the work already done.
    if (std::exchange(done, true)) return;
    // Written before the change, so that everything the change causes, even inside the call, lands
    // after the mark.
    journal.push_back("change");
    switch (change) {
      case Change::CreateAnObject:
        probe("New");
        break;
      case Change::DestroyAnother:
        world.destroy(victim.object());
        break;
      case Change::DestroyAnotherImmediately:
        world.destroy_immediate(victim.object());
        break;
      case Change::DeactivateAnother:
        victim.object().set_active(false);
        break;
      case Change::DestroyItselfImmediately:
        world.destroy_immediate(host.object());
        break;
    }
  };
  where.arrange(*this, act);
  // Three frames of 0.1 cover the slower cases: the call timed at 0.1, the routine that waits a
  // frame, and a deferred destroy that takes effect at the end of a frame.
  step(3, 0.1);
  // Also guards the search below. If the change never ran there is no mark, and stepping one past
  // end() would be invalid.
  ASSERT_TRUE(done);

  const auto mark = std::find(journal.begin(), journal.end(), "change");
  const Journal after(mark + 1, journal.end());
  switch (change) {
    case Change::CreateAnObject:
      // Counts single entries because New may get frame calls in the remaining steps, depending on
      // when in the run it was made.
      EXPECT_EQ(1u, only(after, "New.wake").size());
      EXPECT_EQ(1u, only(after, "New.enable").size());
      break;
    case Change::DestroyAnother:
    case Change::DestroyAnotherImmediately:
      // Both forms look the same after the mark: one destroy entry, with no disable and no frame
      // call. They differ only in when the object goes away, and three steps are enough for
      // either.
      EXPECT_THAT(only(after, "Victim."), ElementsAre("Victim.destroy"));
      EXPECT_EQ(nullptr, world.find("Victim"));
      break;
    case Change::DeactivateAnother:
      // An exact match, so the victim must get no frame call after the one disable, even if the
      // change came in the middle of a pass.
      EXPECT_THAT(only(after, "Victim."), ElementsAre("Victim.disable"));
      break;
    case Change::DestroyItselfImmediately:
      // Nothing after its destroy handler, which runs once (it may be the callback itself).
      EXPECT_THAT(only(after, "Host."), ::testing::Each(std::string("Host.destroy")));
      // Each() also accepts an empty list, so the handler is counted over the whole journal,
      // including the part before the mark.
      EXPECT_EQ(1u, only(journal, "Host.destroy").size());
      EXPECT_EQ(nullptr, world.find("Host"));
      break;
  }
}

// Twelve callbacks combined with five changes give 60 tests.
INSTANTIATE_TEST_SUITE_P(
    Engine, ChangeFromACallback,
    ::testing::Combine(
        ::testing::Values(CallbackCase{"Wake",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         // The action runs inside probe(), so in this case the
                                         // change is made while the test is still arranging and
                                         // before any step.
                                         t.probe("Host", nullptr, {.wake = change});
                                       }},
                          CallbackCase{"Enable",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         t.probe("Host", nullptr, {.on_enable = change});
                                       }},
                          CallbackCase{"FirstFrame",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         t.probe("Host", nullptr, {.first_frame = change});
                                       }},
                          CallbackCase{"PhysicsStep",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         t.probe("Host", nullptr, {.physics_step = change});
                                       }},
                          CallbackCase{"TriggerEnter",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         // Neither the zone nor the host is moved from where it is
                                         // created, so they overlap without any motion and the
                                         // trigger fires in a physics step.
                                         t.object("Zone").add<BoxCollider>(BoxDef{.trigger = true});
                                         Probe& host = t.probe(
                                             "Host", nullptr,
                                             {.trigger_enter = [change](Probe& p, Collider&) {
                                               change(p);
                                             }});
                                         host.object().add<Body>();
                                         host.object().add<BoxCollider>();
                                       }},
                          CallbackCase{"Click",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         SceneObject& ui = t.object("UI");
                                         ui.add<Canvas>();
                                         // The change is passed as the ping action, because the
                                         // button calls Ping. The canvas on the parent and the
                                         // path "UI/Host" are what let the click reach it.
                                         Probe& host = t.probe("Host", &ui, {.ping = change});
                                         host.object().add<Button>().on_click(host, &Probe::Ping);
                                         t.world.click("UI/Host");
                                       }},
                          CallbackCase{"EveryFrame",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         t.probe("Host", nullptr, {.every_frame = change});
                                       }},
                          CallbackCase{"Invocation",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         // The delay of 0.1 falls well inside the 0.3 that the
                                         // test steps through.
                                         t.probe("Host", nullptr, {.ping = change})
                                             .invoke("Ping", 0.1f, &Probe::Ping);
                                       }},
                          CallbackCase{"Routine",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         Probe& host = t.probe("Host");
                                         host.start_routine(changing_routine(host, change));
                                       }},
                          CallbackCase{"AfterFrame",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         t.probe("Host", nullptr, {.after_frame = change});
                                       }},
                          CallbackCase{"Disable",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         // Something has to disable the host first, so it switches
                                         // itself off in its every-frame call. An inactive object
                                         // gets no more of those, so this happens once.
                                         t.probe(
                                             "Host", nullptr,
                                             {.every_frame =
                                                  [](Probe& p) { p.object().set_active(false); },
                                              .on_disable = change});
                                       }},
                          CallbackCase{"DestroyHandler",
                                       [](EngineTest& t, std::function<void(Probe&)> change) {
                                         // The host asks for its own deferred destroy, and the
                                         // change then runs in the handler. Combined with
                                         // DestroyItselfImmediately, this destroys an object that
                                         // is already being destroyed.
                                         t.probe(
                                             "Host", nullptr,
                                             {.every_frame =
                                                  [](Probe& p) { p.world().destroy(p.object()); },
                                              .on_destroy = change});
                                       }}),
        ::testing::Values(Change::CreateAnObject, Change::DestroyAnother,
                          Change::DestroyAnotherImmediately, Change::DeactivateAnother,
                          Change::DestroyItselfImmediately)),
    [](const auto& info) {
      // Joins the two names, as in WakeCreateAnObject. Test names must be unique within the suite,
      // so no two callback cases may share a name.
      return std::string(std::get<0>(info.param).name) + name_of(std::get<1>(info.param));
    });

}  // namespace
}  // namespace engine::test
