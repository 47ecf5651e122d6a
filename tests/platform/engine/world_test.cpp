// The frame loop: the clock, the order of the steps inside a frame, scene order, look-ups, and
// game code that throws.

#include "platform/engine/world.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/camera.hpp"
#include "platform/engine/collider.hpp"
#include "platform/engine/time.hpp"
#include "platform/engine/ui.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// ---------------------------------------------------------------- clock

struct ClockCase {
  const char* name;
  // Given to each of the two frames of a test.
  double real_delta;
  float time_scale;
  float frame_time;     // expected, scaled
  float unscaled_time;  // expected
};

class Clock : public EngineTest, public ::testing::WithParamInterface<ClockCase> {};

// Two equal frames are run so that totals can be told from the figures of a single frame. With a
// real delta of 0.5 and a scale of 2, the delta is capped to 0.25 and then doubled to 0.5; capping
// after scaling would give 0.25.
TEST_P(Clock, FrameTimeIsTheCappedRealDeltaTimesTheScaleAndRealTimeIsUncapped) {
  const ClockCase& c = GetParam();
  world.time().set_time_scale(c.time_scale);
  step(2, c.real_delta);
  const Time& time = world.time();
  EXPECT_FLOAT_EQ(c.frame_time, time.delta_time());
  // Unscaled here means without the scale but still capped: a one-second frame reads 0.25.
  EXPECT_FLOAT_EQ(c.unscaled_time, time.unscaled_delta_time());
  // Game time adds up the scaled frame times; the tolerance allows for the expected value being a
  // float.
  EXPECT_NEAR(2.0 * c.frame_time, time.time_precise(), 1e-6);
  // Real time ignores the cap as well: two one-second frames make 2.0, while game time reaches
  // only 0.5.
  EXPECT_NEAR(2.0 * c.real_delta, time.real_time_precise(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Clock,
    ::testing::Values(ClockCase{"ShortFrame", 0.1, 1, 0.1f, 0.1f},
                      ClockCase{"LongFrameIsCappedAtAQuarterSecond", 1.0, 1, 0.25f, 0.25f},
                      ClockCase{"DoubleSpeed", 0.1, 2, 0.2f, 0.1f},
                      ClockCase{"DoubleSpeedScalesTheCappedDelta", 0.5, 2, 0.5f, 0.25f},
                      ClockCase{"HalfSpeed", 0.2, 0.5f, 0.1f, 0.2f},
                      ClockCase{"PausedGameTimeStandsStill", 0.1, 0, 0, 0.1f},
                      ClockCase{"NegativeScaleCountsAsPaused", 0.1, -1, 0, 0.1f}),
    test_support::CaseName{});

// Where in the frame the time scale is changed; the change must wait for the next frame.
struct ScaleChangeCase {
  const char* name;
  // Receives the function that pauses and hangs it on one point of the frame.
  void (*arrange)(EngineTest& t, Probe& p, std::function<void()> pause);
};

class TimeScaleChange : public EngineTest, public ::testing::WithParamInterface<ScaleChangeCase> {};

// The pausing frame must finish as if nothing had changed, even when the pause comes before its
// physics steps; only the frame after it stands still.
TEST_P(TimeScaleChange, AppliesFromTheNextFrame) {
  constexpr double kDelta = 0.1;  // five physics steps
  Probe& p = probe("P");
  std::vector<float> frame_times;
  // Records one value per frame at its end: index 0 is the starting frame, 1 the one that pauses,
  // 2 the one after.
  p.actions.after_frame = [&](Probe& self) { frame_times.push_back(self.time().delta_time()); };
  // Takes the probe through its first frame now, so the two measured frames are ordinary ones.
  step();  // p has started
  bool paused = false;
  GetParam().arrange(*this, p, [&] {
    // Some cases hook a step that runs many times, so the flag lets just the first call set the
    // scale.
    if (!std::exchange(paused, true)) world.time().set_time_scale(0);
  });
  take(journal);

  step(1, kDelta);
  // With a fixed step of 0.02, 0.1 seconds make five steps. A pause in the first of them must not
  // cancel the other four.
  EXPECT_EQ(5u, only(take(journal), "P.physics_step").size()) << "the frame that paused";
  step(1, kDelta);
  EXPECT_THAT(only(take(journal), "P.physics_step"), IsEmpty()) << "the frame after";
  ASSERT_EQ(3u, frame_times.size());
  EXPECT_FLOAT_EQ(0.1f, frame_times[1]);
  EXPECT_FLOAT_EQ(0.0f, frame_times[2]);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, TimeScaleChange,
    ::testing::Values(ScaleChangeCase{"InAPlatformEvent",
                                      [](EngineTest& t, Probe&, std::function<void()> pause) {
                                        t.world.post_event(pause);
                                      }},
                      ScaleChangeCase{"InAFirstFrameStep",
                                      [](EngineTest& t, Probe&, std::function<void()> pause) {
                                        // A probe attached now has its first-frame step in the
                                        // coming frame, ahead of that frame's physics.
                                        t.probe("Late", nullptr,
                                                {.first_frame = [pause](Probe&) { pause(); }});
                                      }},
                      ScaleChangeCase{"InAPhysicsStep",
                                      [](EngineTest&, Probe& p, std::function<void()> pause) {
                                        p.actions.physics_step = [pause](Probe&) { pause(); };
                                      }},
                      ScaleChangeCase{"InAnEveryFrameStep",
                                      [](EngineTest&, Probe& p, std::function<void()> pause) {
                                        p.actions.every_frame = [pause](Probe&) { pause(); };
                                      }}),
    test_support::CaseName{});

// ---------------------------------------------------------------- frame order

class FrameOrder : public EngineTest {};

// Puts one entry into every stage of a frame and compares the whole journal, so any stage that
// moves, repeats or goes missing shows up. The setup order differs from the run order on purpose.
TEST_F(FrameOrder, OneFrameRunsEventsFirstFramesPhysicsClicksStepsInvocationsRoutinesAfterSteps) {
  // Has no probe, so the meeting is recorded from one side only.
  object("Zone").add<BoxCollider>(BoxDef{.size = {2, 2, 2}, .trigger = true});
  Probe& p = probe("P");
  p.object().add<Body>();
  p.object().add<BoxCollider>(BoxDef{.trigger = true});
  SceneObject& canvas = object("UI");
  canvas.add<Canvas>();
  object("Button", &canvas).add<Button>().on_click([&] { journal.push_back("click"); });
  world.post_event([&] { journal.push_back("event"); });
  // A delay of zero still doesn't call at once; the call comes after the every-frame steps of the
  // next frame.
  p.invoke("Ping", 0, &Probe::Ping);
  // The routine runs up to its first wait inside this call, which is why its first segment is
  // already in the journal before the frame.
  p.start_routine(recorded_routine(journal, "R", {kNextFrame}));
  world.click("UI/Button");
  // The event, click and invocation are absent here: all of them wait for the frame.
  EXPECT_THAT(take(journal), ElementsAre("P.wake", "P.enable", "R.segment1"));

  world.step(Time::kFixedStep);  // exactly one physics step
  EXPECT_THAT(take(journal), ElementsAre("event", "P.first_frame", "P.physics_step",
                                         "P.trigger_enter(Zone)", "P.trigger_stay(Zone)", "click",
                                         "P.every_frame", "P.Ping", "R.done", "P.after_frame"));
}

TEST_F(FrameOrder, PlatformEventsArriveInOrderBeforeFirstFramesAndLaterOnesWaitAFrame) {
  probe("P");
  for (const char* name : {"one", "two", "three"}) {
    // The name is captured by value, because the events run after the loop variable is gone.
    world.post_event([this, name] {
      journal.push_back(name);
      // The view makes this a comparison of text instead of pointers.
      if (std::string_view(name) == "two") {
        world.post_event([this] { journal.push_back("posted by two"); });
      }
    });
  }
  take(journal);
  step(1, 0);  // no game time, so no physics steps
  // The event posted by "two" is missing: the frame delivers only what was waiting when it took up
  // its events.
  EXPECT_THAT(take(journal), ElementsAre("one", "two", "three", "P.first_frame", "P.every_frame",
                                         "P.after_frame"));
  // Posted after the leftover from the last frame, and so delivered after it.
  world.post_event([this] { journal.push_back("four"); });
  step(1, 0);
  EXPECT_THAT(take(journal),
              ElementsAre("posted by two", "four", "P.every_frame", "P.after_frame"));
}

TEST_F(FrameOrder, FirstFrameStepsRunInWakeOrderAndStartWhatTheyAttachInTheSamePass) {
  SceneObject& b = object("B");
  // Switched off first, so that adding the probe below doesn't wake it.
  b.set_active(false);
  b.add<Probe>(journal, "B");
  // The new probe is made in the middle of the pass over first-frame steps, and must be reached by
  // that same pass.
  probe("A", nullptr, {.first_frame = [this](Probe&) { probe("Attached"); }});
  b.set_active(true);  // B wakes after A, though it was made first
  EXPECT_THAT(who(journal, "wake"), ElementsAre("A", "B"));
  take(journal);

  step();
  // Scene order would put B first, so this shows that the pass follows waking, with the newcomer
  // at the end.
  EXPECT_THAT(who(take(journal), "first_frame"), ElementsAre("A", "B", "Attached"));
  step();
  EXPECT_THAT(who(take(journal), "first_frame"), IsEmpty()) << "first frames run once";
}

// Where a behaviour is attached during a frame; wherever it is, its first-frame step comes before
// any every-frame, after-frame or physics step of it.
struct AttachCase {
  const char* name;
  // Places the attaching function at one point of a frame; the test calls it once and steps
  // afterwards.
  void (*arrange)(EngineTest& t, std::function<void()> attach);
};

class AttachedDuringAFrame : public EngineTest, public ::testing::WithParamInterface<AttachCase> {};

// The first three calls of the new probe must be wake, enable and first frame, wherever in the
// frame it was made. A call of any other kind among them fails the comparison.
TEST_P(AttachedDuringAFrame, StartsWithItsFirstFrameStep) {
  bool attached = false;
  GetParam().arrange(*this, [&] {
    // Hooks such as the physics step fire repeatedly; without the flag each call would make
    // another probe of the same name.
    if (!std::exchange(attached, true)) probe("New");
  });
  // Three frames with several physics steps each: enough to reach each hook and still leave the
  // newcomer frames of its own.
  step(3, 0.1);
  // Without this, a hook that never fired would be reported only as a missing call.
  ASSERT_TRUE(attached);
  const Journal calls = only(journal, "New.");
  // Asks for at least one call after the first frame, so the order has something to precede, and
  // keeps the range of three below within bounds.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              ElementsAre("New.wake", "New.enable", "New.first_frame"));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, AttachedDuringAFrame,
    ::testing::Values(
        AttachCase{"InAnEvent",
                   [](EngineTest& t, std::function<void()> attach) { t.world.post_event(attach); }},
        AttachCase{"InAPhysicsStep",
                   [](EngineTest& t, std::function<void()> attach) {
                     // The function is copied into the handler, as the parameter is gone by the
                     // time the step runs.
                     t.probe("Host", nullptr, {.physics_step = [attach](Probe&) { attach(); }});
                   }},
        AttachCase{"InAClick",
                   [](EngineTest& t, std::function<void()> attach) {
                     SceneObject& ui = t.object("UI");
                     ui.add<Canvas>();
                     t.object("Button", &ui).add<Button>().on_click(attach);
                     // The click is queued here and handled in the first frame.
                     t.world.click("UI/Button");
                   }},
        AttachCase{"InAnEveryFrameStep",
                   [](EngineTest& t, std::function<void()> attach) {
                     t.probe("Host", nullptr, {.every_frame = [attach](Probe&) { attach(); }});
                   }},
        AttachCase{"InAnInvocation",
                   [](EngineTest& t, std::function<void()> attach) {
                     // Needs a ping action, since the invocation below arrives through Ping.
                     Probe& host =
                         t.probe("Host", nullptr, {.ping = [attach](Probe&) { attach(); }});
                     host.invoke("Ping", 0, &Probe::Ping);
                   }},
        AttachCase{"InAnAfterFrameStep",
                   [](EngineTest& t, std::function<void()> attach) {
                     t.probe("Host", nullptr, {.after_frame = [attach](Probe&) { attach(); }});
                   }}),
    test_support::CaseName{});

// ---------------------------------------------------------------- physics steps

struct PhysicsCase {
  const char* name;
  std::vector<double> real_deltas;  // one frame each
  float time_scale;
  // Paired with real_deltas by position, so both lists need the same length.
  std::vector<std::size_t> steps;  // expected physics steps of each frame
};

class PhysicsSteps : public EngineTest, public ::testing::WithParamInterface<PhysicsCase> {};

// Each frame adds its scaled time to what is left over, and whole steps of 0.02 are taken from the
// sum. Frames of 0.01 therefore give 0, 1, 0, 1 steps. At half speed 0.1 seconds count as 0.05,
// which holds two steps. A frame of 0.25 at a scale of 4 gives a full second, or fifty steps, and
// is cut to twelve.
TEST_P(PhysicsSteps, AreFixedAndAsManyAsGameTimeAllowsUpToTwelveAFrame) {
  const PhysicsCase& c = GetParam();
  std::vector<float> step_times;
  // Reads the clock inside the step, where it must show the fixed step and not the frame's time.
  probe("P", nullptr,
        {.physics_step = [&](Probe& p) { step_times.push_back(p.time().delta_time()); }});
  // Starts the probe without adding to the time that the counted frames draw on.
  step(1, 0);  // first frame, no game time
  take(journal);
  world.time().set_time_scale(c.time_scale);
  std::vector<std::size_t> steps;
  for (double delta : c.real_deltas) {
    world.step(delta);
    // Draining the journal after every frame keeps the counts separate.
    steps.push_back(who(take(journal), "physics_step").size());
  }
  EXPECT_EQ(c.steps, steps);
  // Holds at any time scale: scaling changes how many steps there are, not their length. In the
  // paused case the list is empty and nothing is compared.
  for (float dt : step_times)
    EXPECT_EQ(Time::kFixedStep, dt) << "delta time inside a step";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PhysicsSteps,
    ::testing::Values(PhysicsCase{"FiveInATenthOfASecond", {0.1, 0.1}, 1, {5, 5}},
                      PhysicsCase{"TenInAFifthOfASecond", {0.2}, 1, {10}},
                      PhysicsCase{
                          "ShortFramesAccumulate", {0.01, 0.01, 0.01, 0.01}, 1, {0, 1, 0, 1}},
                      PhysicsCase{"TimeScaleCountsGameTime", {0.1}, 0.5f, {2}},
                      PhysicsCase{"NoMoreThanTwelve", {0.25}, 4, {12}},
                      PhysicsCase{"NoneWhilePaused", {0.1, 0.25}, 0, {0, 0}}),
    test_support::CaseName{});

TEST_F(FrameOrder, EveryFrameAndAfterFrameStepsRunWhilePausedWithAFrameTimeOfZero) {
  std::vector<float> frame_times;
  probe("P", nullptr,
        {.every_frame = [&](Probe& p) { frame_times.push_back(p.time().delta_time()); }});
  world.time().set_time_scale(0);
  take(journal);
  step(2);
  EXPECT_THAT(frame_times, ElementsAre(0.0f, 0.0f));
  EXPECT_THAT(who(journal, "after_frame"), ElementsAre("P", "P"));
  // Real time goes on during the pause: two default frames of 0.125 make 0.25.
  EXPECT_FLOAT_EQ(0.25f, world.time().real_time_since_startup());
}

// ---------------------------------------------------------------- end of frame

class EndOfFrame : public EngineTest {
 public:
  EndOfFrame() {
    // The process id and test name keep runs that happen side by side out of each other's files.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("engine-world-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same name would spoil checks that the file doesn't
    // exist yet.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    file = folder / "preferences.dat";
  }
  ~EndOfFrame() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  std::filesystem::path file;
};

// One frame is asked for all three end-of-frame jobs. The new scene changes a preference as it
// wakes, so the value reaches the file in that frame only if the flush follows the load.
TEST_F(EndOfFrame, DestroysThenLoadsTheSceneThenFlushesPreferences) {
  world.preferences().open(file);
  world.scenes().set_build_list({
      {"Old", [this](World&) { probe("Old"); }},
      {"New",
       [this](World&) {
         // The write happens in wake, that is during the scene load itself.
         probe("New", nullptr,
               {.wake = [](Probe& p) { p.world().preferences().set_int("new", 1); }});
       }},
  });
  ASSERT_TRUE(world.load_first_scene(0));
  Probe& keeper = probe("Keeper");
  // Taken out of the scene, so that it goes only through the explicit destroy and can be told from
  // what the unload removes.
  world.dont_destroy_on_load(keeper.object());
  // Asks for the load before the destroy, the reverse of the order expected, so the result can't
  // come from the order of the requests.
  probe("Trigger", nullptr, {.every_frame = [&](Probe& p) {
          p.world().scenes().load("New");
          p.world().destroy(keeper.object());
        }});
  take(journal);

  step();
  Journal order;
  for (const auto& entry : journal) {
    // Keeps the removals and everything the new probe does; the per-frame calls of the old ones
    // are noise here.
    if (entry.ends_with(".destroy") || entry.starts_with("New.")) order.push_back(entry);
  }
  // The explicit destroy comes first, then the old scene's objects in scene order, and only then
  // does the new scene wake.
  EXPECT_THAT(order, ElementsAre("Keeper.destroy", "Old.destroy", "Trigger.destroy", "New.wake",
                                 "New.enable"));
  // A second Preferences object reads from the file, so a value held only in memory would not
  // pass.
  EXPECT_EQ(1, Preferences(file).get_int("new")) << "the new scene's change was flushed";
}

TEST_F(EndOfFrame, FlushesPreferencesOnlyAfterAFrameThatChangedThem) {
  world.preferences().open(file);
  Probe& p = probe("P");
  step();
  // An open file with no changes must not be written, not even as an empty one.
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed";
  p.actions.every_frame = [](Probe& self) { self.world().preferences().set_int("score", 7); };
  step();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(7, Preferences(file).get_int("score"));
  // An empty action stops the writes; otherwise each frame would set the score again.
  p.actions.every_frame = nullptr;
  // With the file gone, any further flush would show by bringing it back.
  std::filesystem::remove(file);
  step();
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed since the last flush";
}

// Two requests in one frame, one by index and one by name, show that both ways share a single
// pending slot, which the later one overwrites.
TEST_F(EndOfFrame, OnlyTheLastSceneRequestOfAFrameIsLoaded) {
  world.scenes().set_build_list({
      {"Menu", [this](World&) { probe("Menu"); }},
      {"01", [this](World&) { probe("Level01"); }},
      {"02", [this](World&) { probe("Level02"); }},
  });
  ASSERT_TRUE(world.load_first_scene(0));
  probe("Asker", nullptr, {.every_frame = [](Probe& p) {
          p.world().scenes().load(1);
          p.world().scenes().load("02");
        }});
  take(journal);
  step();
  // The name "02" is the third entry of the list, hence index 2.
  EXPECT_EQ(2, world.scenes().active_index());
  // Level01 must not appear even briefly; the overwritten request builds nothing.
  EXPECT_THAT(who(journal, "wake"), ElementsAre("Level02"));
}

// ---------------------------------------------------------------- scene order

class SceneOrder : public EngineTest {};

// Objects are made in an order that differs from the tree. Creation gives A1, B, C, D, A2, while
// walking the tree depth first gives A with both its probes, then C, D and at last B.
TEST_F(SceneOrder, IsDepthFirstWithBehavioursInTheOrderAddedAndRunTimeObjectsAppended) {
  world.scenes().set_build_list({{"Order", [this](World& w) {
                                    SceneObject& a = w.create_object("A");
                                    a.add<Probe>(journal, "A1");
                                    probe("B");
                                    SceneObject& c = w.create_object("C", &a);
                                    c.add<Probe>(journal, "C");
                                    probe("D", &c);
                                    // Added to the first object after all the others exist, yet
                                    // expected right behind A1.
                                    a.add<Probe>(journal, "A2");
                                  }}});
  ASSERT_TRUE(world.load_first_scene(0));
  const std::vector<std::string> scene_order{"A1", "A2", "C", "D", "B"};
  // Waking in tree order means the probes wait until the build function has finished; waking each
  // as it is added would give creation order.
  EXPECT_THAT(who(journal, "wake"), ::testing::ContainerEq(scene_order));
  EXPECT_THAT(who(take(journal), "enable"), ::testing::ContainerEq(scene_order));

  step();
  EXPECT_THAT(who(journal, "first_frame"), ::testing::ContainerEq(scene_order));
  EXPECT_THAT(who(journal, "every_frame"), ::testing::ContainerEq(scene_order));
  EXPECT_THAT(who(take(journal), "after_frame"), ::testing::ContainerEq(scene_order));

  // By the tree its place would be before B. The expected list has it last instead, because
  // run-time objects don't reorder what is already running.
  probe("E", world.find("A"));  // made at run time, beneath the first object
  step();
  EXPECT_THAT(who(take(journal), "every_frame"), ElementsAre("A1", "A2", "C", "D", "B", "E"));
}

// ---------------------------------------------------------------- look-ups

struct LookupCase {
  const char* name;
  // Flips, not sets: "first" starts inactive and is switched on, the others start active and are
  // switched off.
  std::vector<const char*> switched;  // objects whose own flag is flipped
  const char* found;                  // nullptr: nothing
};

class Lookups : public EngineTest, public ::testing::WithParamInterface<LookupCase> {};

// All three kinds of look-up share one expected answer per case, so they must agree on both the
// order of search and what counts as active.
TEST_P(Lookups, FindTheFirstActiveObjectInSceneOrderByTagNameOrType) {
  // Four objects share a tag, a name and a component type; a label tells them apart.
  std::map<std::string, SceneObject*> made;
  world.scenes().set_build_list({{"Lookups", [&](World& w) {
                                    // Makes objects that the look-ups can't tell apart; the label
                                    // exists only in the test's own map.
                                    auto goal = [&](const char* label, SceneObject* parent) {
                                      SceneObject& o = w.create_object("Goal", parent);
                                      o.set_tag("Finish");
                                      o.add<Camera>();
                                      made[label] = &o;
                                      return &o;
                                    };
                                    // The earliest candidate begins inactive, so by default every
                                    // look-up has to pass it over.
                                    goal("first", nullptr)->set_active(false);
                                    SceneObject& holder = w.create_object("Holder");
                                    made["holder"] = &holder;
                                    goal("nested", &holder);
                                    goal("last", nullptr);
                                  }}});
  ASSERT_TRUE(world.load_first_scene(0));
  for (const char* label : GetParam().switched) {
    // Uses the object's own flag, not whether its parents are active. Switching the holder off
    // leaves the nested object's flag as it was, yet the look-ups must skip it and find "last".
    made.at(label)->set_active(!made.at(label)->active_self());
  }
  SceneObject* expected = GetParam().found ? made.at(GetParam().found) : nullptr;
  EXPECT_EQ(expected, world.find_with_tag("Finish"));
  EXPECT_EQ(expected, world.find("Goal"));
  Camera* camera = world.find_object_of_type<Camera>();
  // Turns the component back into its object for the comparison, and passes null through when no
  // camera was found.
  EXPECT_EQ(expected, camera ? &camera->object() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Lookups,
    ::testing::Values(LookupCase{"SkipAnInactiveObject", {}, "nested"},
                      LookupCase{"SkipAnObjectUnderAnInactiveParent", {"holder"}, "last"},
                      LookupCase{"FindAnObjectOnceActivated", {"first"}, "first"},
                      LookupCase{"FindNothingWhenNoneIsActive", {"holder", "last"}, nullptr}),
    test_support::CaseName{});

// ---------------------------------------------------------------- game code that throws

enum class Thrown { StdException, SomethingElse };

// Found by GoogleTest through the enum's namespace, so a failing case prints a word in place of a
// number.
void PrintTo(Thrown t, std::ostream* os) {
  *os << (t == Thrown::StdException ? "std" : "other");
}

struct ThrowCase {
  const char* name;
  void (*arrange)(EngineTest& t, std::function<void()> boom);
};

// The function is taken by value, which puts a copy in the coroutine's frame; it must still exist
// when the routine resumes a frame later.
Routine throwing_routine(std::function<void()> boom) {
  // Waits first, so that the throw happens when the engine resumes the routine and not inside
  // start_routine.
  co_await next_frame();
  boom();
}

class Throwing : public EngineTest,
                 public ::testing::WithParamInterface<std::tuple<ThrowCase, Thrown>> {};

// Each place where the engine calls game code is tried with each kind of exception. The checks are
// that nothing escapes, that an error is logged, and that a later probe still gets its full
// frames.
TEST_P(Throwing, IsCaughtAndLoggedAndTheFrameGoesOn) {
  const auto& [where, thrown] = GetParam();
  std::function<void()> boom = [thrown] {
    if (thrown == Thrown::StdException) throw std::runtime_error("boom");
    // An int has no std::exception base, so a handler for that type alone would let it pass.
    throw 7;
  };
  // The wake and enable cases throw already in here, while the probe is being made; the others
  // throw during the frames below.
  EXPECT_NO_THROW(where.arrange(*this, boom));
  Probe& sentinel = probe("Sentinel");  // after the thrower in every pass
  // The scene-build case replaces the scene, which would otherwise remove the sentinel before it
  // could be counted.
  world.dont_destroy_on_load(sentinel.object());
  EXPECT_NO_THROW(step(2, 0.1));
  // Not an exact count, since some hooks throw on every call, such as each physics step.
  EXPECT_GE(errors(), 1);
  // One entry for each of the two frames: neither was cut short before its last pass.
  EXPECT_EQ(2u, only(journal, "Sentinel.after_frame").size());
}

// Where game code throws: each case arranges a thrower that the frames to come will reach.
const ThrowCase kThrowCases[] = {
    ThrowCase{"Wake",
              [](EngineTest& t, std::function<void()> boom) {
                // An active object wakes as the probe is added, so this throws within the
                // arrangement.
                t.probe("T", nullptr, {.wake = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"Enable",
              [](EngineTest& t, std::function<void()> boom) {
                t.probe("T", nullptr, {.on_enable = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"FirstFrame",
              [](EngineTest& t, std::function<void()> boom) {
                t.probe("T", nullptr, {.first_frame = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"PhysicsStep",
              [](EngineTest& t, std::function<void()> boom) {
                t.probe("T", nullptr, {.physics_step = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"TriggerEnter",
              [](EngineTest& t, std::function<void()> boom) {
                // Made at the same spot as the thrower, so the two meet on the first physics step.
                t.object("Zone").add<BoxCollider>(BoxDef{.trigger = true});
                Probe& p =
                    t.probe("T", nullptr, {.trigger_enter = [boom](Probe&, Collider&) { boom(); }});
                p.object().add<Body>();
                p.object().add<BoxCollider>();
              }},
    ThrowCase{"Click",
              [](EngineTest& t, std::function<void()> boom) {
                SceneObject& ui = t.object("UI");
                ui.add<Canvas>();
                t.object("Button", &ui).add<Button>().on_click(boom);
                // Queued before the frames start; the handler throws when the click is delivered.
                t.world.click("UI/Button");
              }},
    ThrowCase{"EveryFrame",
              [](EngineTest& t, std::function<void()> boom) {
                t.probe("T", nullptr, {.every_frame = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"Invocation",
              [](EngineTest& t, std::function<void()> boom) {
                t.probe("T", nullptr, {.ping = [boom](Probe&) { boom(); }})
                    .invoke("Ping", 0, &Probe::Ping);
              }},
    ThrowCase{"Routine",
              [](EngineTest& t, std::function<void()> boom) {
                // The start itself succeeds, because the routine waits a frame before it throws.
                t.probe("T").start_routine(throwing_routine(boom));
              }},
    ThrowCase{"AfterFrame",
              [](EngineTest& t, std::function<void()> boom) {
                t.probe("T", nullptr, {.after_frame = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"DestroyHandler",
              [](EngineTest& t, std::function<void()> boom) {
                // The probe asks for its own removal during the first frame, which brings the
                // throwing handler in at the end of that frame.
                t.probe("T", nullptr,
                        {.every_frame = [](Probe& p) { p.world().destroy(p.object()); },
                         .on_destroy = [boom](Probe&) { boom(); }});
              }},
    ThrowCase{"PlatformEvent",
              [](EngineTest& t, std::function<void()> boom) { t.world.post_event(boom); }},
    ThrowCase{"SceneBuild",
              [](EngineTest& t, std::function<void()> boom) {
                // The build function throws when the requested load is carried out, so the world
                // is left to go on after a half-made scene.
                t.world.scenes().set_build_list({{"Broken", [boom](World&) { boom(); }}});
                t.world.scenes().load(0);
              }},
};

INSTANTIATE_TEST_SUITE_P(
    Engine, Throwing,
    ::testing::Combine(::testing::ValuesIn(kThrowCases),
                       ::testing::Values(Thrown::StdException, Thrown::SomethingElse)),
    [](const auto& info) {
      const bool std_exception = std::get<1>(info.param) == Thrown::StdException;
      // The suffix keeps names distinct, as every place appears twice: "Wake" becomes
      // "WakeStdException" and "WakeOther". GoogleTest requires unique names within a suite.
      return std::string(std::get<0>(info.param).name) + (std_exception ? "StdException" : "Other");
    });

}  // namespace
}  // namespace engine::test
