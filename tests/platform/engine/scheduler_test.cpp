// Delayed invocations and routines: when they run, in which order, and what ends them.

#include "platform/engine/scheduler.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/world.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps `frames` frames and gives, for every journal entry written during them, the frame
// (1-based) in which it was written.
std::vector<std::pair<std::string, int>> entries_by_frame(EngineTest& t, int frames) {
  // The journal is emptied after each step, so whatever is found there belongs to the frame just
  // run. Entries already present before the call would be counted as frame 1, which is why callers
  // empty the journal first.
  std::vector<std::pair<std::string, int>> out;
  for (int frame = 1; frame <= frames; ++frame) {
    t.step();
    for (auto& entry : take(t.journal))
      out.emplace_back(std::move(entry), frame);
  }
  return out;
}

// ---------------------------------------------------------------- invocations

struct DelayCase {
  const char* name;
  // In seconds of game time, so the time scale stretches it. Zero and negative values are both due
  // at once.
  float delay;
  float time_scale;
  int frame;  // in which it runs, with frames of EngineTest::kFrame
};

class InvokeDelay : public EngineTest, public ::testing::WithParamInterface<DelayCase> {};

// Twelve frames are far more than any case needs, and the list of frames must match exactly. An
// invocation that repeats, comes early or never comes therefore fails alike.
TEST_P(InvokeDelay, RunsOnceAtGameTimeNowPlusTheDelayNeverInsideTheCall) {
  const DelayCase& c = GetParam();
  Probe& p = probe("P");
  // Set before scheduling, so the scale holds from the first frame that counts towards the delay.
  world.time().set_time_scale(c.time_scale);
  take(journal);
  p.invoke("Ping", c.delay, &Probe::Ping);
  // Even a delay of zero must not call back here, because the caller may still be in the middle of
  // its own work.
  EXPECT_THAT(journal, IsEmpty()) << "not inside the scheduling call";
  std::vector<int> frames;
  for (const auto& [entry, frame] : entries_by_frame(*this, 12)) {
    if (entry == "P.Ping") frames.push_back(frame);
  }
  EXPECT_THAT(frames, ElementsAre(c.frame));
}

// A frame adds 0.125 of game time at scale 1. A delay of 0.25 is reached exactly at frame 2, while
// 0.3 is passed only at 0.375 in frame 3. At half speed a frame adds 0.0625, so 0.25 takes four
// frames. These steps are exact in binary floating point, so the case that is due exactly at a
// frame's end does not hang on rounding.
INSTANTIATE_TEST_SUITE_P(
    Engine, InvokeDelay,
    ::testing::Values(DelayCase{"NoDelayRunsInTheNextFrame", 0, 1, 1},
                      DelayCase{"ANegativeDelayCountsAsNone", -3, 1, 1},
                      DelayCase{"DueExactlyAtTheEndOfAFrame", 0.25f, 1, 2},
                      DelayCase{"DueBetweenFramesRunsInTheFrameThatReachesIt", 0.3f, 1, 3},
                      DelayCase{"CountsGameTimeNotRealTime", 0.25f, 0.5f, 4},
                      // Game time stands still, but it has reached the due time already.
                      DelayCase{"NoDelayComesDueEvenWhilePaused", 0, 0, 1}),
    test_support::CaseName{});

class Invocations : public EngineTest {};

// Twenty paused frames add nothing to game time. After the scale returns to 1, the full 0.25 still
// has to pass: the first frame reaches 0.125 and stays silent, and the second makes the call.
TEST_F(Invocations, WaitWhileTheTimeScaleIsZero) {
  Probe& p = probe("P");
  p.invoke("Ping", 0.25f, &Probe::Ping);
  world.time().set_time_scale(0);
  step(20);
  EXPECT_THAT(only(journal, "P.Ping"), IsEmpty());
  world.time().set_time_scale(1);
  step();
  EXPECT_THAT(only(journal, "P.Ping"), IsEmpty());
  step();
  EXPECT_THAT(only(journal, "P.Ping"), ElementsAre("P.Ping"));
}

// Due times decide first, so D at 0 precedes B and C at 0.125 although it was scheduled last. B
// and C share a due time and keep the order in which they were scheduled.
TEST_F(Invocations, RunByDueTimeThenBySchedulingOrder) {
  Probe& a = probe("A");
  Probe& b = probe("B");
  Probe& c = probe("C");
  Probe& d = probe("D");
  a.invoke("Ping", 0.25f, &Probe::Ping);
  b.invoke("Ping", 0.125f, &Probe::Ping);
  c.invoke("Ping", 0.125f, &Probe::Ping);
  d.invoke("Ping", 0, &Probe::Ping);
  step();                                  // game time 0.125: D, B, C are due
  // The delay counts from the current game time: 0.125 + 0.125 gives 0.25, a tie with A's call,
  // which wins because it was scheduled first.
  c.invoke("Pong", 0.125f, &Probe::Pong);  // due 0.25 like A's, but scheduled later
  step();
  Journal calls;
  // Probes write entries for their other hooks too, so only the invoked calls are kept for the
  // comparison.
  for (const auto& entry : journal) {
    if (entry.ends_with("Ping") || entry.ends_with("Pong")) calls.push_back(entry);
  }
  EXPECT_THAT(calls, ElementsAre("D.Ping", "B.Ping", "C.Ping", "A.Ping", "C.Pong"));
}

// An invocation scheduled while the invocation step runs waits for a later frame, and does not
// hold back older ones that are due.
struct RescheduleCase {
  const char* name;
  // Both values make the new call due no later than B's, which is still waiting in the same step.
  // Sorting by due time alone could therefore let it run too early.
  float delay;
};

class ScheduledDuringTheInvocationStep : public EngineTest,
                                         public ::testing::WithParamInterface<RescheduleCase> {};

TEST_P(ScheduledDuringTheInvocationStep, RunsInTheNextFrameAtTheEarliest) {
  const float delay = GetParam().delay;
  // A's "Ping" schedules "Pong" while the invocation step is under way. The delay is captured by
  // value, so the hook does not depend on the local variable.
  Probe& a = probe("A", nullptr,
                   {.ping = [delay](Probe& self) { self.invoke("Pong", delay, &Probe::Pong); }});
  Probe& b = probe("B");
  a.invoke("Ping", 0.125f, &Probe::Ping);
  b.invoke("Ping", 0.125f, &Probe::Ping);  // due with A's, scheduled after it
  take(journal);
  std::vector<std::pair<std::string, int>> calls;
  // Two frames are enough: the first must hold both older calls and the second the new one. The
  // frame number is compared along with the order, so a "Pong" that runs last but still in frame 1
  // fails.
  for (auto& call : entries_by_frame(*this, 2)) {
    if (call.first.ends_with("Ping") || call.first.ends_with("Pong")) calls.push_back(call);
  }
  using Call = std::pair<std::string, int>;
  EXPECT_THAT(calls, ElementsAre(Call{"A.Ping", 1}, Call{"B.Ping", 1}, Call{"A.Pong", 2}));
}

INSTANTIATE_TEST_SUITE_P(Engine, ScheduledDuringTheInvocationStep,
                         ::testing::Values(RescheduleCase{"WithNoDelay", 0},
                                           RescheduleCase{"WithANegativeDelay", -1}),
                         test_support::CaseName{});

// Invocations run after the every-frame step and before the after-frame step. A call without delay
// made in the every-frame step is therefore already waiting when its own frame gets to the
// invocations.
TEST_F(Invocations, ScheduledInAnEveryFrameStepMayRunInTheSameFrame) {
  probe("P", nullptr, {.every_frame = [](Probe& self) {
          self.invoke("Ping", 0, &Probe::Ping);
          self.actions.every_frame = nullptr;
        }});
  take(journal);
  step(1, 0);
  EXPECT_THAT(take(journal),
              ElementsAre("P.first_frame", "P.every_frame", "P.Ping", "P.after_frame"));
}

// ---------------------------------------------------------------- routines

struct WaitCase {
  const char* name;
  // Each wait separates two pieces of the routine, so n waits give n entries after "R.segment1",
  // the last of them "R.done".
  std::vector<float> waits;
  float time_scale;
  std::vector<int> frames;  // in which segment 2, 3, ... and then "done" begin
};

class RoutineWaits : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

// A routine runs up to its first wait inside start_routine, unlike an invocation, which never runs
// inside the call. That first entry is taken out before the frames are counted.
TEST_P(RoutineWaits, ResumeInTheFrameTheWaitEnds) {
  const WaitCase& c = GetParam();
  Probe& p = probe("P");
  world.time().set_time_scale(c.time_scale);
  take(journal);
  p.start_routine(recorded_routine(journal, "R", c.waits));
  EXPECT_THAT(take(journal), ElementsAre("R.segment1")) << "the first segment runs at once";
  std::vector<int> frames;
  for (const auto& [entry, frame] : entries_by_frame(*this, 12)) {
    if (entry.starts_with("R.")) frames.push_back(frame);
  }
  // Comparing the whole list also catches extra resumptions. For the wait that never ends, it
  // shows that nothing followed frame 1 in twelve frames.
  EXPECT_EQ(c.frames, frames);
}

// In the sequence, the first wait ends in frame 1 at 0.125, the 0.25 seconds end at 0.375 in frame
// 3, and the last wait ends in frame 4. Seconds follow game time and so stand still while paused,
// but a wait for the next frame counts frames and goes on at scale 0.
INSTANTIATE_TEST_SUITE_P(
    Engine, RoutineWaits,
    ::testing::Values(WaitCase{"NextFrame", {kNextFrame}, 1, {1}},
                      WaitCase{"ZeroSecondsMeansTheNextFrame", {0}, 1, {1}},
                      WaitCase{"SecondsOfGameTime", {0.25f}, 1, {2}},
                      WaitCase{"SecondsEndingBetweenFrames", {0.3f}, 1, {3}},
                      WaitCase{"ASequenceOfWaits", {kNextFrame, 0.25f, kNextFrame}, 1, {1, 3, 4}},
                      WaitCase{"SecondsAtHalfSpeed", {0.25f}, 0.5f, {4}},
                      WaitCase{"NextFrameWhilePaused", {kNextFrame, kNextFrame}, 0, {1, 2}},
                      WaitCase{"SecondsWhilePausedNeverEnd", {kNextFrame, 0.25f}, 0, {1}}),
    test_support::CaseName{});

// Stops its owner's routines, itself included, while it is running. The stop does not cut it off
// in the middle: it runs on to the next co_await and is not resumed from there. The journal and
// the owner are held by reference and must outlive the routine.
Routine stopping_routine(Journal& journal, Behaviour& owner) {
  journal.push_back("S.segment1");
  co_await next_frame();
  journal.push_back("S.segment2");
  owner.stop_all_routines();
  co_await next_frame();
  journal.push_back("S.never");
}

class Routines : public EngineTest {};

// In frame 1 the sibling, started first, reaches its second segment before the stop, and its two
// remaining waits never end. The routine of the other probe has two waits and finishes in frame 2,
// untouched by the stop.
TEST_F(Routines, StopAllRoutinesWorksFromInsideOneAndEndsOnlyTheOwnersRoutines) {
  Probe& p = probe("P");
  Probe& other = probe("Other");
  p.start_routine(recorded_routine(journal, "Sibling", {kNextFrame, kNextFrame, kNextFrame}));
  p.start_routine(stopping_routine(journal, p));
  other.start_routine(recorded_routine(journal, "Elsewhere", {kNextFrame, kNextFrame}));
  // Four frames are more than the longest routine here would need with its three waits, so a
  // missing entry means it was stopped.
  step(4);
  EXPECT_THAT(only(journal, "S."), ElementsAre("S.segment1", "S.segment2"));
  EXPECT_THAT(only(journal, "Sibling."), ElementsAre("Sibling.segment1", "Sibling.segment2"));
  EXPECT_THAT(only(journal, "Elsewhere."),
              ElementsAre("Elsewhere.segment1", "Elsewhere.segment2", "Elsewhere.done"));
  // Covers finished and stopped routines alike, so an ended routine that the scheduler still held
  // would be counted here.
  EXPECT_EQ(0u, world.scheduler().routine_count()) << "none is left pending";
}

// ---------------------------------------------------------------- what ends pending work

// What happens to a behaviour after it has scheduled an invocation and started a routine.
struct FateCase {
  const char* name;
  // Carries out the fate on the object that owns the pending work. It may step frames itself or
  // act on the parent or the scene, and the object may be gone when it returns.
  void (*befall)(EngineTest& t, SceneObject& p);
  bool invocation_runs;  // nothing but destruction cancels it
};

class PendingWork : public EngineTest, public ::testing::WithParamInterface<FateCase> {};

// Each case starts with one invocation and one routine pending on the same behaviour, then applies
// its fate. A routine ends as soon as its owner becomes inactive, even if the owner is active
// again later, while an invocation outlives that and ends only with destruction.
TEST_P(PendingWork, EndsForGoodWithDeactivationOrDestructionOfTheOwner) {
  // Scene "Two" makes the same kind of object, which may get the freed slots.
  auto build = [this](const char* label) {
    return [this, label](World& w) {
      SceneObject& parent = w.create_object("Parent");
      probe(label, &parent);
    };
  };
  world.scenes().set_build_list({{"One", build("P")}, {"Two", build("Q")}});
  ASSERT_TRUE(world.load_first_scene(0));
  // This reference is good only until the fate is applied. After that the test reads the journal
  // alone.
  Probe& p = *world.find("P")->get<Probe>();
  // Both due after the end of the frame in which the scene load below takes effect.
  p.invoke("Ping", 0.5f, &Probe::Ping);
  // The routine passes its first wait in frame 1 and then waits from 0.125 to 0.625, which is
  // frame 5. The invocation is due at 0.5 in frame 4. A scene load asked for after frame 1 takes
  // effect at the end of frame 2, before either.
  p.start_routine(recorded_routine(journal, "R", {kNextFrame, 0.5f}));
  ASSERT_EQ(nullptr, world.find("Q"));
  step();
  // Shows that the routine really was waiting at its second wait, and empties the journal so that
  // any later "R." entry means it resumed.
  EXPECT_THAT(only(take(journal), "R."), ElementsAre("R.segment1", "R.segment2"));

  GetParam().befall(*this, p.object());
  // Six frames after the first reach at least 0.875, past both due times, so work that was not
  // cancelled would have run by now.
  step(6);
  EXPECT_THAT(only(journal, "R."), IsEmpty()) << "the routine never resumes";
  EXPECT_EQ(GetParam().invocation_runs, !only(journal, "P.Ping").empty());
  // Only the case that loads scene "Two" creates "Q". There a leftover entry that pointed to a
  // reused slot would call the wrong behaviour.
  EXPECT_THAT(only(journal, "Q.Ping"), IsEmpty()) << "nothing passes on to a new behaviour";
}

// The object is switched off for a whole frame in the first case, while its parent goes off and on
// with no frame between. The routine ends in both, so going inactive is itself what ends it, not
// being found inactive by a later step. Destruction is tried deferred, immediate, through the
// parent and through a scene load.
INSTANTIATE_TEST_SUITE_P(
    Engine, PendingWork,
    ::testing::Values(
        FateCase{"ObjectDeactivatedAndReactivated",
                 [](EngineTest& t, SceneObject& p) {
                   p.set_active(false);
                   t.step();
                   p.set_active(true);
                 },
                 true},
        FateCase{"ObjectLeftInactive", [](EngineTest&, SceneObject& p) { p.set_active(false); },
                 true},
        FateCase{"ParentDeactivatedAndReactivated",
                 [](EngineTest&, SceneObject& p) {
                   p.parent()->set_active(false);
                   p.parent()->set_active(true);
                 },
                 true},
        FateCase{"Destroyed", [](EngineTest& t, SceneObject& p) { t.world.destroy(p); }, false},
        FateCase{"DestroyedImmediately",
                 [](EngineTest& t, SceneObject& p) { t.world.destroy_immediate(p); }, false},
        FateCase{"DestroyedWithItsParent",
                 [](EngineTest& t, SceneObject& p) { t.world.destroy(*p.parent()); }, false},
        FateCase{"UnloadedWithItsScene",
                 [](EngineTest& t, SceneObject&) { t.world.scenes().load("Two"); }, false}),
    test_support::CaseName{});

// The routine starts while its object is still waking and is left at its first wait when the same
// hook switches the object off. Only the first segment may appear, and activating the object later
// does not bring the routine back.
TEST_F(Routines, OneStartedInWakeEndsWhenThatWakeDeactivatesTheObject) {
  Probe& p = probe("P", nullptr, {.wake = [this](Probe& self) {
                     self.start_routine(recorded_routine(journal, "R", {kNextFrame}));
                     self.object().set_active(false);
                   }});
  step();
  p.object().set_active(true);
  step(2);
  EXPECT_THAT(only(journal, "R."), ElementsAre("R.segment1"));
}

// The routine object is made before start_routine turns it down, so an empty journal also shows
// that making one runs none of its body. Activating the object afterwards does not start it
// either.
TEST_F(Routines, CannotStartOnAnInactiveObject) {
  Probe& p = probe("P");
  p.object().set_active(false);
  p.start_routine(recorded_routine(journal, "R", {kNextFrame}));
  p.object().set_active(true);
  step(2);
  EXPECT_THAT(only(journal, "R."), IsEmpty());
}

}  // namespace
}  // namespace engine::test
