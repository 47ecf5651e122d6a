// Trigger physics as behaviours see it: enter, stay and exit calls, who gets them, and when.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/collider.hpp"
#include "platform/engine/time.hpp"
#include "platform/engine/world.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the engine's trigger physics one fixed step at a time and compares the calls recorded by
// probes with exact expected lists. The shared fixture keeps a static trigger zone and a moving
// box apart and drains the journal, so its tests begin with no overlap and nothing recorded. Tests
// then change position, activity, parentage or lifetime, step the world and read the result,
// mostly through contacts(), which empties the journal as it reads. Expectations cover order as
// well as content, so the sequence in which colliders and probes are added is part of the setup.
constexpr Vec3 kFar{10, 0, 0};

// A static trigger zone at the origin and a moving solid box placed far from it, each with a
// probe. The zone's collider is added first, so its side of a pair is served first.
class Triggers : public EngineTest {
 public:
  Triggers() : zone(probe("Zone").object()), mover(probe("Mover").object()) {
    // The size is the full width, so the zone covers -1 to 1 on each axis and the mover at x = 10
    // is well clear of it.
    zone_collider = &zone.add<BoxCollider>(BoxDef{.size = {2, 2, 2}, .trigger = true});
    // The body is what lets the mover meet the static zone: two colliders without a body never
    // pair, as the crate case of PairStart relies on.
    mover.add<Body>();
    mover_collider = &mover.add<BoxCollider>();
    mover.set_position(kFar);
    physics_step();
    // The step above runs a whole frame, so the wake, enable and first-frame entries of both
    // probes are thrown away here.
    take(journal);
  }

  // Exactly one fixed physics step.
  void physics_step() { world.step(Time::kFixedStep); }
  // The trigger calls in the journal since the last look, in order.
  Journal contacts() {
    // Taking the journal empties all of it, so entries other than trigger calls are lost here too,
    // and a second look returns only what came in between.
    Journal out;
    for (auto& entry : take(journal)) {
      // Entries read "Name.call(argument)"; the leading dot ties the match to the call, whatever
      // the probe is named.
      if (entry.find(".trigger_") != std::string::npos) out.push_back(entry);
    }
    return out;
  }

  SceneObject& zone;
  SceneObject& mover;
  BoxCollider* zone_collider = nullptr;
  BoxCollider* mover_collider = nullptr;
};

// The rows form one continuous script: each starts from the overlap state the row before left
// behind, so they can't be reordered or run alone. The step that begins an overlap gives both
// enter and stay, while the step that ends it gives an exit and no stay.
TEST_F(Triggers, EnterOnTheFirstStepStayOnEveryStepAndExitOnTheStepItEnds) {
  struct Step {
    Vec3 mover_at;
    Journal calls;
  };
  // The zone ends at 1 and the mover's box reaches half a unit each way. At x = 1.2 the box spans
  // 0.7 to 1.7 and still overlaps; at 1.6 it spans 1.1 to 2.1 and has left. The repeated 1.6 row
  // shows that the exit isn't sent again, and the last row that a pair can begin anew, this time
  // along y.
  const std::vector<Step> script{
      {{5, 0, 0}, {}},
      {{0, 0, 0},
       {"Zone.trigger_enter(Mover)", "Mover.trigger_enter(Zone)", "Zone.trigger_stay(Mover)",
        "Mover.trigger_stay(Zone)"}},
      {{1.2f, 0, 0}, {"Zone.trigger_stay(Mover)", "Mover.trigger_stay(Zone)"}},
      {{1.6f, 0, 0}, {"Zone.trigger_exit(Mover)", "Mover.trigger_exit(Zone)"}},
      {{1.6f, 0, 0}, {}},
      {{0, 1.2f, 0},
       {"Zone.trigger_enter(Mover)", "Mover.trigger_enter(Zone)", "Zone.trigger_stay(Mover)",
        "Mover.trigger_stay(Zone)"}},
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    mover.set_position(script[i].mover_at);
    physics_step();
    // Reading the calls drains them, so a row is compared with its own step only.
    EXPECT_EQ(script[i].calls, contacts()) << "step " << i;
  }
}

// Dispatch is expected in rounds: the enter goes to every probe of the zone and then to every
// probe of the mover, and only after that do the stays go round in the same order.
TEST_F(Triggers, EventsGoToEveryBehaviourOnBothObjectsWithTheOtherColliderAsArgument) {
  std::vector<Collider*> seen_by_zone, seen_by_mover;
  // This probe joins the one the fixture put on the zone; being added later, it is served after
  // it.
  zone.add<Probe>(journal, "Zone2", ProbeActions{.trigger_enter = [&](Probe&, Collider& other) {
                    seen_by_zone.push_back(&other);
                  }});
  mover.add<Probe>(journal, "Mover2", ProbeActions{.trigger_enter = [&](Probe&, Collider& other) {
                     seen_by_mover.push_back(&other);
                   }});
  take(journal);
  mover.set_position({0, 0, 0});
  physics_step();
  EXPECT_THAT(contacts(), ElementsAre("Zone.trigger_enter(Mover)", "Zone2.trigger_enter(Mover)",
                                      "Mover.trigger_enter(Zone)", "Mover2.trigger_enter(Zone)",
                                      "Zone.trigger_stay(Mover)", "Zone2.trigger_stay(Mover)",
                                      "Mover.trigger_stay(Zone)", "Mover2.trigger_stay(Zone)"));
  // The journal shows only names, so the collider handed over is checked by address, and once per
  // overlap.
  EXPECT_THAT(seen_by_zone, ElementsAre(mover_collider));
  EXPECT_THAT(seen_by_mover, ElementsAre(zone_collider));
}

// One side of an overlapping pair stops taking part; the other side gets its exit, once.
struct EndCase {
  const char* name;
  // A plain function pointer suffices because the cases capture nothing; they reach the world and
  // both objects through the fixture, whose members are public for that.
  void (*end)(Triggers& t);
  const char* removed;  // the side that ends: it gets nothing
  bool at_once;         // the exit comes inside the call, before any step
};

class TriggerEnd : public Triggers, public ::testing::WithParamInterface<EndCase> {};

// Calls made while the overlap is being ended are kept apart from those of the steps that follow,
// so one test can check both that a single exit came and when it came.
TEST_P(TriggerEnd, SendsTheExitToTheOtherSideOnce) {
  const EndCase& c = GetParam();
  mover.set_position({0, 0, 0});
  physics_step();
  // Drops the enter and stay of the step that set up the overlap, leaving only what the ending
  // causes.
  take(journal);

  c.end(*this);
  // Read before any further step, so it holds just what was recorded while the case's function
  // ran.
  const Journal inside_call = contacts();
  physics_step();
  // The second step would show an exit sent twice, or a stay for a pair that is over.
  physics_step();
  Journal calls = inside_call;
  for (auto& entry : contacts())
    calls.push_back(entry);

  const std::string survivor = std::string(c.removed) == "Zone" ? "Mover" : "Zone";
  // An exact list: it also fails if the removed side hears anything. For "Mover" removed it is
  // "Zone.trigger_exit(Mover)" and nothing else.
  EXPECT_THAT(calls, ElementsAre(survivor + ".trigger_exit(" + c.removed + ")"));
  EXPECT_EQ(c.at_once, !inside_call.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Engine, TriggerEnd,
    ::testing::Values(
        EndCase{"MoverDeactivated", [](Triggers& t) { t.mover.set_active(false); }, "Mover", false},
        EndCase{"ZoneDeactivated", [](Triggers& t) { t.zone.set_active(false); }, "Zone", false},
        EndCase{"MoverDestroyed", [](Triggers& t) { t.world.destroy(t.mover); }, "Mover", false},
        EndCase{"ZoneDestroyed", [](Triggers& t) { t.world.destroy(t.zone); }, "Zone", false},
        EndCase{"MoverDestroyedWhilePaused",
                [](Triggers& t) {
                  // With the scale at zero the frame below gains no game time, which leaves the
                  // removal as the only thing that can send the exit.
                  t.world.time().set_time_scale(0);
                  t.world.destroy(t.mover);
                  // This frame runs inside the case's function, so its exit counts as at once even
                  // though the destroy call itself only asks for the removal.
                  t.step(1, 0.1);  // no physics step: the exit comes at the removal
                  // Game time must run again, or the two steps after this function would contain
                  // no physics and a repeated exit would go unnoticed.
                  t.world.time().set_time_scale(1);
                },
                "Mover", true},
        EndCase{"MoverDestroyedImmediately",
                [](Triggers& t) { t.world.destroy_immediate(t.mover); }, "Mover", true},
        EndCase{"ZoneDestroyedImmediately", [](Triggers& t) { t.world.destroy_immediate(t.zone); },
                "Zone", true}),
    test_support::CaseName{});

TEST_F(Triggers, ARemovedColliderIsTheArgumentOfItsPartnersExit) {
  mover.set_position({0, 0, 0});
  physics_step();
  Collider* exited = nullptr;
  // Replaces the handler on the zone's existing probe. It stores only the address, for use after
  // the mover is gone.
  zone.get<Probe>()->actions.trigger_exit = [&](Probe&, Collider& other) { exited = &other; };
  world.destroy_immediate(mover);
  // The fixture's pointer is compared by address and not followed, since its object has been
  // removed by now.
  EXPECT_EQ(mover_collider, exited);
}

// The zone removes itself while its own enter is being served, before the mover's turn. The mover
// gets the exit at that moment, so the enter and stay that would have followed in the same step
// must be dropped, although the mover has had no enter.
TEST_F(Triggers, APartnerGetsNothingMoreOnceItsExitAtARemovalHasCome) {
  zone.get<Probe>()->actions.trigger_enter = [](Probe& self, Collider&) {
    self.world().destroy_immediate(self.object());
  };
  mover.set_position({0, 0, 0});
  physics_step();
  // A further step, to show that nothing for the ended pair is left over.
  physics_step();
  EXPECT_THAT(contacts(), ElementsAre("Zone.trigger_enter(Mover)", "Mover.trigger_exit(Zone)"));
}

struct SwitchOffCase {
  const char* name;
  // The two flags choose the actor and the object it switches off; together they cover three of
  // the four combinations.
  bool zone_switches;  // whose first probe switches an object off in its enter handler
  bool switches_itself;
  Journal calls;  // that step's trigger calls
};

class SwitchedOffInTheDispatch : public Triggers,
                                 public ::testing::WithParamInterface<SwitchOffCase> {};

// Only the object made inactive stops receiving. Its partner still gets the rest of that step's
// enters and stays, and no exit is expected within the step.
TEST_P(SwitchedOffInTheDispatch, AReceiverMadeInactiveGetsNothingMoreThatStep) {
  const SwitchOffCase& c = GetParam();
  // A second probe on each object, served after the first one on its object.
  zone.add<Probe>(journal, "Zone2");
  mover.add<Probe>(journal, "Mover2");
  SceneObject& switcher = c.zone_switches ? zone : mover;
  // With zone_switches true and switches_itself false, the switcher is the zone and the victim the
  // mover; with both true, both are the zone.
  SceneObject& victim = c.switches_itself ? switcher : (c.zone_switches ? mover : zone);
  // The handler sits on the first probe of its object. When an object switches itself off, its
  // second probe is therefore already too late for the enter: "Zone.trigger_enter(Mover)" is
  // recorded, the one for Zone2 is not.
  switcher.get<Probe>()->actions.trigger_enter = [&victim](Probe&, Collider&) {
    victim.set_active(false);
  };
  take(journal);
  mover.set_position({0, 0, 0});
  physics_step();
  EXPECT_EQ(c.calls, contacts());
}

INSTANTIATE_TEST_SUITE_P(
    Engine, SwitchedOffInTheDispatch,
    ::testing::Values(SwitchOffCase{"ZoneSwitchesItself",
                                    true,
                                    true,
                                    {"Zone.trigger_enter(Mover)", "Mover.trigger_enter(Zone)",
                                     "Mover2.trigger_enter(Zone)", "Mover.trigger_stay(Zone)",
                                     "Mover2.trigger_stay(Zone)"}},
                      SwitchOffCase{"ZoneSwitchesTheMover",
                                    true,
                                    false,
                                    {"Zone.trigger_enter(Mover)", "Zone2.trigger_enter(Mover)",
                                     "Zone.trigger_stay(Mover)", "Zone2.trigger_stay(Mover)"}},
                      SwitchOffCase{"MoverSwitchesItself",
                                    false,
                                    true,
                                    {"Zone.trigger_enter(Mover)", "Zone2.trigger_enter(Mover)",
                                     "Mover.trigger_enter(Zone)", "Zone.trigger_stay(Mover)",
                                     "Zone2.trigger_stay(Mover)"}}),
    test_support::CaseName{});

TEST_F(Triggers, PairsArePerColliderNotPerObject) {
  // A second, solid collider on the same object, one unit ahead of its centre. It makes its own
  // pair with the zone.
  mover.add<SphereCollider>(SphereDef{.center = {1, 0, 0}, .radius = 0.25f});
  // A set of addresses, so two enters count as two only if they bring different colliders.
  std::set<Collider*> entered;
  zone.get<Probe>()->actions.trigger_enter = [&](Probe&, Collider& other) {
    entered.insert(&other);
  };
  mover.set_position({0, 0, 0});  // the sphere reaches x = 1.25, inside the zone
  physics_step();
  EXPECT_EQ(2u, entered.size());
  // The mover's probe is told of the zone once for each of its own colliders.
  EXPECT_EQ(2u, who(contacts(), "trigger_enter(Zone)").size());

  mover.set_position({1.2f, 0, 0});  // the box still overlaps; the sphere (1.95 to 2.45) not
  physics_step();
  // Sorted by pair: the box's pair (stays) before the sphere's (exits).
  EXPECT_THAT(contacts(), ElementsAre("Zone.trigger_stay(Mover)", "Mover.trigger_stay(Zone)",
                                      "Zone.trigger_exit(Mover)", "Mover.trigger_exit(Zone)"));
}

TEST_F(Triggers, AColliderOnAnInactiveObjectTakesNoPart) {
  // A child of the mover, so it follows the mover into the zone's space.
  SceneObject& hitch = object("Hitch", &mover);
  // Switched off before it gets its collider and probe, so neither has ever been active when the
  // steps run.
  hitch.set_active(false);
  hitch.add<BoxCollider>(BoxDef{.trigger = true});
  hitch.add<Probe>(journal, "Hitch");
  zone.set_active(false);
  mover.set_position({0, 0, 0});
  take(journal);
  physics_step();
  physics_step();
  EXPECT_THAT(contacts(), IsEmpty());

  // Activation alone is enough to begin the pair: nothing moves between the silent steps and this
  // one. The hitch is still off and must stay absent.
  zone.set_active(true);
  physics_step();
  EXPECT_THAT(contacts(), ElementsAre("Zone.trigger_enter(Mover)", "Mover.trigger_enter(Zone)",
                                      "Zone.trigger_stay(Mover)", "Mover.trigger_stay(Zone)"));
}

struct KindCase {
  const char* name;
  bool mover_trigger, zone_trigger;
  bool meet;
};

// Built on the bare fixture, because the other one fixes the zone as a trigger and the mover as
// solid.
class ColliderKinds : public EngineTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ColliderKinds, MeetOnlyWhenOneOfThemIsATrigger) {
  const KindCase& c = GetParam();
  SceneObject& zone = probe("Zone").object();
  zone.add<BoxCollider>(BoxDef{.trigger = c.zone_trigger});
  SceneObject& mover = probe("Mover").object();
  mover.add<Body>();
  mover.add<BoxCollider>(BoxDef{.trigger = c.mover_trigger});
  world.step(Time::kFixedStep);
  // Neither object is moved, so the two overlap from the first step. The mover's probe is asked,
  // and in the third case it hears of a solid zone because its own collider is the trigger.
  EXPECT_EQ(c.meet, !who(journal, "trigger_enter(Zone)").empty());
}

INSTANTIATE_TEST_SUITE_P(Engine, ColliderKinds,
                         ::testing::Values(KindCase{"TriggerMoverTriggerZone", true, true, true},
                                           KindCase{"SolidMoverTriggerZone", false, true, true},
                                           KindCase{"TriggerMoverSolidZone", true, false, true},
                                           KindCase{"SolidMoverSolidZone", false, false, false}),
                         test_support::CaseName{});

TEST_F(Triggers, MovingBodiesMeetEachOtherButThePartsOfOneBodyNever) {
  // Given its sphere before the wing gets its box, which decides who is served first when those
  // two meet.
  SceneObject& other = probe("Other").object();
  other.add<Body>();
  other.add<SphereCollider>(SphereDef{.trigger = true});
  other.set_position({20, 0, 0});
  object("Wing", &mover).add<BoxCollider>(BoxDef{.trigger = true});  // overlaps the mover's box
  take(journal);
  physics_step();
  // The wing overlaps the mover's box and is a trigger, so only belonging to the same body keeps
  // them from meeting.
  EXPECT_THAT(contacts(), IsEmpty());

  other.set_position(kFar);
  physics_step();
  // Stays are left out; this part is about which pairs begin and in what order.
  Journal enters;
  for (auto& entry : contacts()) {
    if (entry.find("trigger_enter") != std::string::npos) enters.push_back(entry);
  }
  // The wing's object carries no behaviour, so only the other side hears of that pair.
  EXPECT_THAT(enters, ElementsAre("Mover.trigger_enter(Other)", "Other.trigger_enter(Mover)",
                                  "Other.trigger_enter(Wing)"));
}

// Changes that make a pair overlap; the enter comes on the next physics step.
struct StartCase {
  const char* name;
  void (*change)(Triggers& t);
  // Used by the cases that name no other probe.
  const char* entering = "Mover";  // the probe that enters the zone
};

class PairStart : public Triggers, public ::testing::WithParamInterface<StartCase> {};

// The list must hold exactly one name, so a change that made the pair begin twice would fail too.
TEST_P(PairStart, IsSeenOnTheNextStep) {
  GetParam().change(*this);
  physics_step();
  EXPECT_THAT(who(contacts(), "trigger_enter(Zone)"), ElementsAre(GetParam().entering));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PairStart,
    ::testing::Values(
        StartCase{"MoverMoved",
                  [](Triggers& t) {
                    t.mover.set_position({0, 0, 0});
                  }},
        StartCase{"ZoneMoved", [](Triggers& t) { t.zone.set_position(kFar); }},
        StartCase{"ZoneTurnedOntoTheMover",
                  [](Triggers& t) {
                    // Half of 30 is 15, so once turned the zone reaches past the mover at x = 10;
                    // before that it reaches only 1 along x.
                    t.zone_collider->size = {2, 2, 30};  // long along z, away from the mover
                    t.zone.set_rotation(Quat::euler(0, 90, 0));  // now long along x
                  }},
        StartCase{"ZonesParentMoved",
                  [](Triggers& t) {
                    SceneObject& parent = t.object("Parent");
                    t.zone.set_parent(&parent);
                    // Lets the engine see the zone at rest under its new parent first, so the move
                    // below is a change to the parent alone.
                    t.physics_step();
                    parent.set_position(kFar);
                  }},
        StartCase{"ColliderAddedToTheMover",
                  [](Triggers& t) {
                    // The centre is relative to the mover at x = 10, so the new box lies at 0,
                    // inside the zone.
                    t.mover.add<BoxCollider>(BoxDef{.center = {-10, 0, 0}});
                  }},
        StartCase{"ZoneMadeWhereTheMoverIs",
                  [](Triggers& t) {
                    // Shares the first zone's name so that the expected text matches; it has no
                    // probe, so only the mover records the meeting.
                    SceneObject& z = t.object("Zone");
                    z.set_position(kFar);
                    z.add<BoxCollider>(BoxDef{.trigger = true});
                  }},
        StartCase{"StaticColliderGivenABody",
                  [](Triggers& t) {
                    // Left where it is made, inside the zone, so that the body is the only thing
                    // lacking.
                    SceneObject& crate = t.probe("Crate").object();
                    crate.add<BoxCollider>();
                    t.physics_step();  // two static colliders never meet
                    crate.add<Body>();
                  },
                  "Crate"}),
    test_support::CaseName{});

// The three candidate orders differ on purpose. Creation gives C, A, B and position along z gives
// B, C, A, so only the order of adding colliders yields A, B, C.
TEST_F(Triggers, CallsComeInTheOrderTheCollidersWereAdded) {
  // Made in one order, placed and parented in others; the colliders are added A, B, C.
  SceneObject& c = probe("C").object();
  SceneObject& holder = object("Holder");
  SceneObject& a = probe("A", &holder).object();
  SceneObject& b = probe("B").object();
  a.set_position({10, 0, 0.5f});
  b.set_position({10, 0, -0.5f});
  c.set_position({10, 0.5f, 0});
  // This loop alone sets the expected order.
  for (SceneObject* z : {&a, &b, &c})
    z->add<BoxCollider>(BoxDef{.trigger = true});
  take(journal);
  physics_step();
  EXPECT_THAT(who(contacts(), "trigger_enter(Mover)"), ElementsAre("A", "B", "C"));
}

TEST_F(Triggers, ASurvivingMoverGetsItsExitWhenTheZonesSceneUnloads) {
  world.scenes().set_build_list({{"Level", [](World&) {}}, {"Next", [](World&) {}}});
  // Keeps the mover through the unload, while the zone goes with its scene.
  world.dont_destroy_on_load(mover);
  mover.set_position({0, 0, 0});
  physics_step();
  take(journal);
  // Only a request; the change of scene happens within the next frame.
  world.scenes().load("Next");
  world.step(0.001);  // no physics step in this frame
  EXPECT_THAT(contacts(), ElementsAre("Mover.trigger_exit(Zone)"));
  physics_step();
  // The exit sent at the removal must not be repeated by the next physics step.
  EXPECT_THAT(contacts(), IsEmpty());
}

}  // namespace
}  // namespace engine::test
