/*
 * Runs the pair tracker through fixed scripts with hand-written results, through long random runs
 * checked against a model built on std::set, and through repeated steps under an allocation
 * counter. A step goes through begin_step, the adds and end_step, with forgets before it or
 * between the adds and the end. end_step fills an event vector that the caller keeps from step to
 * step. Comparisons are between whole vectors, so order counts as well as content: by pair, and
 * within a pair Exit, then Enter, then Stay.
 */
#include "platform/engine/physics/pair_tracker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "support/allocation_counter.hpp"

namespace engine::physics {

// Readable failure messages; found by argument-dependent lookup, hence outside the unnamed
// namespace.
void PrintTo(const Pair& p, std::ostream* os) {
  *os << "(" << p.a << "," << p.b << ")";
}

void PrintTo(const PairEvent& e, std::ostream* os) {
  // Indexed by the numeric value of the contact, so the names must stand in the order of the
  // enumerators' values.
  static const char* const kNames[] = {"Enter", "Stay", "Exit"};
  *os << kNames[static_cast<int>(e.contact)];
  PrintTo(e.pair, os);
}

namespace {

constexpr Contact kEnter = Contact::Enter;
constexpr Contact kStay = Contact::Stay;
constexpr Contact kExit = Contact::Exit;

// The input and expected results of one step. The scripts below fill the fields by position, so
// reordering them changes what each brace list means.
struct Step {
  std::vector<std::uint32_t> forget_before;  // forgotten before the step begins
  std::vector<Pair> added;
  std::vector<std::uint32_t> forget_after;  // forgotten after the adds, before end_step
  std::vector<PairEvent> events;
  std::vector<Pair> current;
};

// The events of a step on which all of `pairs` (sorted) begin.
std::vector<PairEvent> entering(const std::vector<Pair>& pairs) {
  std::vector<PairEvent> events;
  // The input is not sorted here, so it must already be in the tracker's order. (1,2) and (2,3)
  // give Enter(1,2), Stay(1,2), Enter(2,3), Stay(2,3).
  for (const Pair& p : pairs) {
    events.push_back({p, kEnter});
    events.push_back({p, kStay});
  }
  return events;
}

struct Script {
  const char* name;
  std::vector<Step> steps;
};

// State carries over between the steps of a script. In the script that forgets 2 before its second
// step, (1,2) is not added again and only exits, (3,2) comes back as (2,3) with Exit, Enter and
// Stay, and the untouched (4,5) just stays.
const Script kScripts[] = {
    {"enter and stay on the first step, then stay, then exit once",
     {{{}, {{1, 2}}, {}, {{{1, 2}, kEnter}, {{1, 2}, kStay}}, {{1, 2}}},
      {{}, {{1, 2}}, {}, {{{1, 2}, kStay}}, {{1, 2}}},
      {{}, {}, {}, {{{1, 2}, kExit}}, {}},
      {{}, {}, {}, {}, {}}}},
    {"repeats and reversed pairs collapse into one",
     {{{}, {{2, 1}, {1, 2}, {2, 1}}, {}, {{{1, 2}, kEnter}, {{1, 2}, kStay}}, {{1, 2}}},
      {{}, {{2, 1}, {2, 1}}, {}, {{{1, 2}, kStay}}, {{1, 2}}}}},
    {"a collider paired with itself is ignored", {{{}, {{3, 3}}, {}, {}, {}}}},
    {"leaving and coming back enters again",
     {{{}, {{4, 7}}, {}, {{{4, 7}, kEnter}, {{4, 7}, kStay}}, {{4, 7}}},
      {{}, {}, {}, {{{4, 7}, kExit}}, {}},
      {{}, {{7, 4}}, {}, {{{4, 7}, kEnter}, {{4, 7}, kStay}}, {{4, 7}}}}},
    {"events sorted by pair whatever the order of adding",
     {{{},
       {{5, 9}, {3, 1}, {1, 2}, {4, 0}, {1, 3}},
       {},
       {{{0, 4}, kEnter},
        {{0, 4}, kStay},
        {{1, 2}, kEnter},
        {{1, 2}, kStay},
        {{1, 3}, kEnter},
        {{1, 3}, kStay},
        {{5, 9}, kEnter},
        {{5, 9}, kStay}},
       {{0, 4}, {1, 2}, {1, 3}, {5, 9}}},
      {{},
       {{9, 5}, {2, 8}, {0, 4}, {1, 20}},
       {},
       {{{0, 4}, kStay},
        {{1, 2}, kExit},
        {{1, 3}, kExit},
        {{1, 20}, kEnter},
        {{1, 20}, kStay},
        {{2, 8}, kEnter},
        {{2, 8}, kStay},
        {{5, 9}, kStay}},
       {{0, 4}, {1, 20}, {2, 8}, {5, 9}}}}},
    {"a forgotten collider's pairs exit even when added again",
     {{{},
       {{1, 2}, {2, 3}, {4, 5}},
       {},
       entering({{1, 2}, {2, 3}, {4, 5}}),
       {{1, 2}, {2, 3}, {4, 5}}},
      {{2},
       {{3, 2}, {4, 5}},
       {},
       {{{1, 2}, kExit}, {{2, 3}, kExit}, {{2, 3}, kEnter}, {{2, 3}, kStay}, {{4, 5}, kStay}},
       {{2, 3}, {4, 5}}},
      {{}, {{2, 3}, {4, 5}}, {}, {{{2, 3}, kStay}, {{4, 5}, kStay}}, {{2, 3}, {4, 5}}}}},
    {"forgetting during a step drops what was added for the collider so far",
     {{{}, {{1, 2}, {1, 3}}, {}, entering({{1, 2}, {1, 3}}), {{1, 2}, {1, 3}}},
      {{}, {{1, 2}, {1, 3}, {4, 1}}, {1}, {{{1, 2}, kExit}, {{1, 3}, kExit}}, {}}}},
    {"forgetting both ends of a pair exits it once",
     {{{}, {{1, 2}}, {}, entering({{1, 2}}), {{1, 2}}}, {{1, 2}, {}, {}, {{{1, 2}, kExit}}, {}}}},
    {"forgetting an unknown collider changes nothing",
     {{{}, {{1, 2}}, {}, entering({{1, 2}}), {{1, 2}}},
      {{8}, {{1, 2}}, {}, {{{1, 2}, kStay}}, {{1, 2}}}}},
};

TEST(PairTracker, Scripts) {
  for (const Script& script : kScripts) {
    // A new tracker for each script, so that pairs left at the end of one cannot exit in the next.
    PairTracker tracker;
    std::vector<PairEvent> events{{{99, 100}, kStay}};  // stale content must be cleared
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
      const Step& step = script.steps[i];
      for (std::uint32_t id : step.forget_before)
        tracker.forget(id);
      tracker.begin_step();
      for (Pair p : step.added)
        tracker.add(p);
      for (std::uint32_t id : step.forget_after)
        tracker.forget(id);
      tracker.end_step(events);
      EXPECT_EQ(events, step.events) << script.name << ", step " << i;
      EXPECT_EQ(tracker.current(), step.current) << script.name << ", step " << i;
    }
  }
}

// A set-based model of the same rules, to check long random runs against.
class ReferenceTracker {
 public:
  // Moves the collider's pairs out of last_, so that step() treats them as gone (Exit) and, if
  // they are added again, as new (Enter and Stay).
  void forget(std::uint32_t id) {
    for (auto it = last_.begin(); it != last_.end();) {
      if (it->a == id || it->b == id) {
        forgotten_.insert(*it);
        // erase returns the iterator after the removed pair; advancing as well would skip one.
        it = last_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Expects `now` to hold no self-pairs and the smaller id first, as the caller arranges.
  std::vector<PairEvent> step(const std::set<Pair>& now) {
    std::set<Pair> all = now;
    all.insert(last_.begin(), last_.end());
    all.insert(forgotten_.begin(), forgotten_.end());
    std::vector<PairEvent> events;
    // Walking the sorted union gives the event order. The three tests are not exclusive: a pair
    // that was forgotten and added again passes all of them.
    for (const Pair& p : all) {
      if (forgotten_.count(p) || (last_.count(p) && !now.count(p))) events.push_back({p, kExit});
      if (now.count(p) && !last_.count(p)) events.push_back({p, kEnter});
      if (now.count(p)) events.push_back({p, kStay});
    }
    last_ = now;
    forgotten_.clear();
    return events;
  }

 private:
  std::set<Pair> last_, forgotten_;
};

TEST(PairTracker, RandomRunsMatchASetModel) {
  std::mt19937 rng(99);
  // Thirteen ids make only 78 different pairs, so repeats, reversed pairs, self-pairs and
  // returning pairs come up often.
  std::uniform_int_distribution<std::uint32_t> id(0, 12);
  PairTracker tracker;
  ReferenceTracker reference;
  std::vector<PairEvent> events;
  for (int step = 0; step < 500; ++step) {
    if (rng() % 4 == 0) {
      const std::uint32_t gone = id(rng);
      tracker.forget(gone);
      reference.forget(gone);
    }
    tracker.begin_step();
    std::set<Pair> now;
    const int adds = static_cast<int>(rng() % 30);
    for (int i = 0; i < adds; ++i) {
      const Pair p{id(rng), id(rng)};
      tracker.add(p);
      // Applies the tracker's own rules to the model's input: self-pairs are dropped and (7,4)
      // becomes (4,7).
      if (p.a != p.b) now.insert({std::min(p.a, p.b), std::max(p.a, p.b)});
    }
    tracker.end_step(events);
    // Stops at the first difference, because both trackers carry state and later steps would build
    // on it.
    ASSERT_EQ(events, reference.step(now)) << "step " << step;
    ASSERT_EQ(tracker.current(), std::vector<Pair>(now.begin(), now.end())) << "step " << step;
  }
}

TEST(PairTracker, SteadyStepsAllocateNothing) {
  constexpr std::uint32_t kColliders = 100;
  std::mt19937 rng(5);
  PairTracker tracker;
  std::vector<PairEvent> events;
  auto run_step = [&] {
    tracker.begin_step();
    for (std::uint32_t mover = 0; mover < kColliders; ++mover) {
      // Movers are 0 to 99 and their partners 100 to 107, so there are no self-pairs, and a step
      // adds at most 100 different pairs.
      if (rng() % 3 == 0) tracker.add({mover, kColliders + static_cast<std::uint32_t>(rng() % 8)});
    }
    tracker.end_step(events);
  };
  // Room for the largest step: one pair per mover; each pair at most Exit, or Enter and Stay.
  tracker.reserve(kColliders);
  // The worst case is 100 old pairs leaving (100 events) while 100 new ones enter and stay (200
  // events).
  events.reserve(3 * kColliders);
  run_step();

  // Counting starts after one full step, so that first-time setup is left out.
  test_support::AllocationCounter counter;
  for (int i = 0; i < 200; ++i)
    run_step();
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace engine::physics
