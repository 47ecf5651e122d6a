// Scene loads: requests, refusals, what goes, what survives.

#include "platform/engine/scenes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui.hpp"
#include "platform/engine/world.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A build list of three scenes, each holding one probe named after the scene.
class SceneLoads : public EngineTest {
 public:
  // A scene's index is its place in this list, so "Menu" is 0, "01" is 1 and "02" is 2. The probes
  // of the last two are named differently from their scenes, which keeps scene names and object
  // names apart in the checks.
  SceneLoads() {
    world.scenes().set_build_list({
        {"Menu", [this](World&) { probe("Menu"); }},
        {"01", [this](World&) { probe("Level01"); }},
        {"02", [this](World&) { probe("Level02"); }},
    });
  }
};

// One refused request and the scene expected afterwards. The request is a plain function pointer,
// so the lambdas in the table capture nothing and reach the scenes through their argument.
struct RefusedCase {
  const char* name;
  bool (*request)(Scenes& scenes);  // the refused request, after any earlier ones
  // 0 means "Menu" stays. Another index means that a request accepted earlier in the same frame
  // still goes through.
  int active_after;                 // the scene active once the frame has ended
};

class RefusedLoad : public SceneLoads, public ::testing::WithParamInterface<RefusedCase> {};

// The refusal has to show three times: in the return value, in the log, and in the scene still
// active after a frame has ended.
TEST_P(RefusedLoad, IsLoggedAndTheCurrentSceneStays) {
  ASSERT_TRUE(world.load_first_scene(0));
  // Drops what the first load wrote, so the destroy check below sees only entries from the refused
  // request onwards.
  take(journal);
  EXPECT_FALSE(GetParam().request(world.scenes()));
  EXPECT_TRUE(warned("scene load refused"));
  // Loads take effect at the end of a frame, so a bad request that was queued after all would show
  // only after this step.
  step();
  EXPECT_EQ(GetParam().active_after, world.scenes().active_index());
  // When the expected scene is 1, "Menu" is rightly unloaded, so its survival is checked only for
  // 0.
  if (GetParam().active_after == 0) {
    EXPECT_EQ("Menu", world.scenes().active_name());
    EXPECT_THAT(only(journal, "Menu.destroy"), IsEmpty());
  }
}

// With three scenes, 3 is the first index past the end. In the last case && runs load("01") first
// and then the refused load("nowhere"), so the whole expression is false while index 1 is still
// expected. Had "01" been refused as well, the expression would be false too, but the active index
// would give it away.
INSTANTIATE_TEST_SUITE_P(
    Engine, RefusedLoad,
    ::testing::Values(RefusedCase{"NegativeIndex", [](Scenes& s) { return s.load(-1); }, 0},
                      RefusedCase{"IndexPastTheEnd", [](Scenes& s) { return s.load(3); }, 0},
                      RefusedCase{"UnknownName", [](Scenes& s) { return s.load("03"); }, 0},
                      RefusedCase{"EmptyName", [](Scenes& s) { return s.load(""); }, 0},
                      RefusedCase{"AfterAValidRequestWhichStillStands",
                                  [](Scenes& s) { return s.load("01") && s.load("nowhere"); }, 1}),
    test_support::CaseName{});

// With no scene loaded before it, a refusal leaves the index at -1, which stands for no active
// scene.
TEST_F(SceneLoads, AFirstSceneThatDoesNotExistIsRefused) {
  EXPECT_FALSE(world.load_first_scene(3));
  EXPECT_TRUE(warned("scene load refused"));
  EXPECT_EQ(-1, world.scenes().active_index());
}

TEST_F(SceneLoads, TakeEffectAtTheEndOfTheFrameAndTheActiveSceneChangesThen) {
  ASSERT_TRUE(world.load_first_scene(0));
  std::vector<std::string> seen;
  // Three hooks in different phases share this recorder, so the order of the names in the list is
  // the order in which the phases ran.
  auto note_scene = [&](Probe& p) { seen.push_back(p.world().scenes().active_name()); };
  // The name is noted right after the request, so an immediate switch would record "01" here
  // instead of "Menu".
  probe("Asker", nullptr, {.every_frame = [&](Probe& p) {
          p.world().scenes().load("01");
          note_scene(p);
        }});
  probe("Later", nullptr, {.after_frame = note_scene});
  // Replacing the list after "Menu" has been loaded leaves its objects alone and only changes what
  // the coming load builds. The new "01" needs a wake hook to show that the active scene has
  // already changed while its objects are being made.
  world.scenes().set_build_list({
      {"Menu", [](World&) {}},
      {"01", [&](World&) { probe("Level01", nullptr, {.wake = note_scene}); }},
  });
  take(journal);
  step();
  EXPECT_THAT(seen, ElementsAre("Menu", "Menu", "01")) << "asking, later that frame, new scene";
  EXPECT_EQ(1, world.scenes().active_index());
  EXPECT_THAT(who(journal, "after_frame"), ElementsAre("Menu", "Asker", "Later"))
      << "the frame went on";
  EXPECT_THAT(who(journal, "destroy"), ElementsAre("Menu", "Asker", "Later"));
}

// The load falls at the end of frame 1, with both the routine and the invocation still pending.
// Frames last 0.125, so "Ping" is due at 0.25 in frame 2. The routine passes its first wait in
// frame 1 and then waits 0.25 more, until 0.375 in frame 3.
TEST_F(SceneLoads, SurvivorsKeepTheirSubtreeRoutinesInvocationsAndState) {
  ASSERT_TRUE(world.load_first_scene(0));
  Probe& keeper = probe("Keeper");
  Probe& cargo = probe("Cargo", &keeper.object());
  world.dont_destroy_on_load(cargo.object());  // marks the root, so the whole tree stays
  keeper.object().set_local_position({1, 2, 3});
  keeper.object().set_tag("Player");
  keeper.start_routine(recorded_routine(journal, "R", {kNextFrame, 0.25f}));
  keeper.invoke("Ping", 0.25f, &Probe::Ping);
  world.scenes().load("01");
  step();
  // Removes the entries up to and including the load frame, so the exact matches below hold only
  // what ran after the load.
  take(journal);

  // Three more frames reach game time 0.5, past both due times, and leave room for a wrong second
  // run to show.
  step(3);
  // Comparing addresses proves that these are the same objects and not rebuilt copies.
  EXPECT_EQ(&keeper.object(), world.find_with_tag("Player"));
  EXPECT_EQ(&cargo.object(), world.find("Cargo"));
  EXPECT_EQ((Vec3{1, 2, 3}), keeper.object().position());
  EXPECT_THAT(only(journal, "R."), ElementsAre("R.done"));
  EXPECT_THAT(only(journal, "Keeper.Ping"), ElementsAre("Keeper.Ping"));
  // Staying must not look like a fresh start to the behaviour, so no start or end hook may run for
  // it in these frames.
  for (const char* hook : {"wake", "enable", "disable", "first_frame", "destroy"}) {
    EXPECT_THAT(who(journal, hook), ::testing::Not(::testing::Contains("Keeper"))) << hook;
  }
}

TEST_F(SceneLoads, SurvivorsComeFirstInSceneOrder) {
  ASSERT_TRUE(world.load_first_scene(0));
  Probe& keeper = probe("Keeper");
  probe("Cargo", &keeper.object());
  world.dont_destroy_on_load(keeper.object());
  // "01" now makes two objects, so the order inside the new scene is checked as well as its place
  // after the survivors.
  world.scenes().set_build_list({
      {"Menu", [](World&) {}},
      {"01",
       [this](World&) {
         probe("New1");
         probe("New2");
       }},
  });
  world.scenes().load(1);
  step();
  // The first step performs the load, and its entries still belong to the old scene. Only the
  // second frame runs with survivors and new objects together.
  take(journal);
  step();
  EXPECT_THAT(who(journal, "every_frame"), ElementsAre("Keeper", "Cargo", "New1", "New2"));
}

TEST_F(SceneLoads, ADestroyHandlerRunningAtUnloadMayDestroyAnotherObjectThatIsLeaving) {
  world.scenes().set_build_list({
      {"Menu", [](World&) {}},
      {"01",
       [this](World& w) {
         // The victim is looked up by name when the handler runs, and the lookup may give null if
         // it has already gone.
         probe("Asker", nullptr, {.on_destroy = [&w](Probe&) {
                 if (SceneObject* victim = w.find("Victim")) w.destroy(*victim);
               }});
         probe("Victim");
       }},
  });
  ASSERT_TRUE(world.load_first_scene(1));
  world.scenes().load(0);  // "Asker" goes first and asks for "Victim", which is leaving too
  // The unload happens in the first of these frames. The other two would expose a destruction left
  // over for later, which would add a second "Victim.destroy" entry.
  step(3);
  EXPECT_EQ(1u, only(journal, "Victim.destroy").size());
  EXPECT_EQ(0u, world.object_count());
}

TEST_F(SceneLoads, ObjectsMadeWhileAnUnloadRunsGoWithTheScene) {
  world.scenes().set_build_list({
      {"Menu",
       [this](World&) {
         // "Debris" is created from a destroy handler while the scene is being unloaded, and its
         // wake schedules work for 0.25 later. Both the object and that work have to go with the
         // old scene, not pass into "01".
         probe("Leaving", nullptr, {.on_destroy = [this](Probe&) {
                 probe("Debris", nullptr,
                       {.wake = [](Probe& p) { p.invoke("Ping", 0.25f, &Probe::Ping); }});
               }});
       }},
      {"01", [this](World&) { probe("Level01"); }},
  });
  ASSERT_TRUE(world.load_first_scene(0));
  world.scenes().load(1);
  step();
  EXPECT_EQ(nullptr, world.find("Debris"));
  // Four frames of 0.125 make 0.5, well past the due time of "Ping", so its absence from the list
  // below means it was cancelled and not just late.
  step(4);
  EXPECT_THAT(only(journal, "Debris."),
              ElementsAre("Debris.wake", "Debris.enable", "Debris.destroy"));
  // The one object left is "Level01".
  EXPECT_EQ(1u, world.object_count());
}

}  // namespace
}  // namespace engine::test
