/*
 * Runs the game through its runner and reads what it prints: timed event lines followed by a
 * summary. A small helper sets the level, collects the lines and keeps the run's result, and a
 * parser splits an event line into its time and text. On these rest checks of the event order, of
 * quiet output, of repeatability under one seed and of recovery from a damaged preference file.
 * Progress is written to the fixture's file, so a test that needs two equal starts has to remove
 * that file in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "game_fixture.hpp"

namespace e2e {
namespace {

constexpr const char* kLevel01Done = "levels completed: 01; every level played was completed";

class Runner : public GameTest {
 protected:
  // The other options stay as the test left them, so a seed or quiet flag set once holds for later
  // runs too. Each call overwrites `result`.
  std::vector<std::string> run(int level) {
    options.level = level;
    std::vector<std::string> lines;
    result = app::run_game(options, [&](const std::string& line) { lines.push_back(line); });
    return lines;
  }

  app::RunResult result;
};

// An event line: the game time in seconds in brackets, then the event.
struct Event {
  double time;
  std::string what;
};

std::optional<Event> event_of(const std::string& line) {
  // Wants exactly two decimals and allows padding after the bracket: "[  3.50] scene loaded: 01"
  // gives 3.5 and "scene loaded: 01". The summary has no bracket and so yields nullopt. Being
  // static, the pattern is compiled once.
  static const std::regex stamped(R"(^\[ *([0-9]+\.[0-9]{2})\] (.+)$)");
  std::smatch m;
  if (!std::regex_match(line, m, stamped)) return std::nullopt;
  return Event{std::stod(m[1]), m[2]};
}

TEST_F(Runner, EveryEventOfALevelIsReportedWithItsGameTimeInOrder) {
  const std::vector<std::string> lines = run(1);
  ASSERT_EQ(0, result.exit_code) << result.summary;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(kLevel01Done, lines.back());
  EXPECT_EQ(result.summary, lines.back());

  std::vector<Event> events;
  // Leaves out the last line, which is the summary. Writing `i + 1 <` rather than subtracting from
  // the unsigned size avoids a wrap at 0.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::optional<Event> e = event_of(lines[i]);
    EXPECT_TRUE(e) << "not an event line: " << lines[i];
    if (!e) continue;
    if (!events.empty()) {
      // Equal times are allowed, since several events can fall in one frame.
      EXPECT_LE(events.back().time, e->time) << lines[i];
    }
    events.push_back(*e);
  }
  // What a player sees, in the order they see it.
  const std::vector<std::string> expected = {
      "scene loaded: 01",
      "panel shown: ObjectivePanel",
      "objective: TAKE YOUR TRACTOR TO ATTACH THE TROLLEY, FOLLOW THE PATH WITH THE HELP OF "
      "THESE CHECKPOINTS.",
      "panel hidden: ObjectivePanel",
      "panel shown: MainPanel",
      "countdown: Timer 0 : 45",
      "countdown: Timer 0 : 44",
      "checkpoint reached: 1 of 3",
      "checkpoint reached: 2 of 3",
      "checkpoint reached: 3 of 3",
      "panel hidden: MainPanel",
      "panel shown: GameCompletePanel",
  };
  // Looks for the expected events as a subsequence: `next` moves on only at a match, so other
  // events, such as the countdown lines after "Timer 0 : 44", are passed over. If `next` stops at
  // 7, "checkpoint reached: 1 of 3" never came after the events before it.
  std::size_t next = 0;
  for (const Event& e : events) {
    if (next < expected.size() && e.what == expected[next]) ++next;
  }
  EXPECT_EQ(expected.size(), next)
      << "missing or out of order: " << expected[std::min(next, expected.size() - 1)];
  // The search above would accept extra events before the first and after the last, so both ends
  // are checked on their own.
  EXPECT_EQ("scene loaded: 01", events.front().what);
  EXPECT_EQ("panel shown: GameCompletePanel", events.back().what);
  EXPECT_GT(events.back().time, 0);
}

TEST_F(Runner, AQuietRunPrintsOnlyItsSummary) {
  options.quiet = true;
  const std::vector<std::string> lines = run(1);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::vector<std::string>{kLevel01Done}, lines);
}

TEST_F(Runner, TwoRunsWithTheSameSeedPrintTheSameLines) {
  options.seed = 5;
  const std::vector<std::string> first = run(5);
  ASSERT_EQ(0, result.exit_code) << result.summary;
  fs::remove(prefs_file());  // the second run starts from a fresh store too
  const std::vector<std::string> second = run(5);
  // The lines carry their game times, so equal output also means that every event came at the same
  // printed time.
  EXPECT_EQ(first, second);
  // Keeps two nearly empty outputs from passing as equal.
  EXPECT_GT(first.size(), 10u);
}

TEST_F(Runner, ADamagedPreferenceFileIsKeptAsideAndTheGameStartsAfresh) {
  // A store with every level open, then damaged in one of these ways.
  const auto full_store = [this] {
    fs::remove(prefs_file());
    {
      // The block ends the store's life before the file is read back, so the bytes returned are
      // what it left on disk.
      engine::Preferences store(prefs_file());
      for (int n = 2; n <= 10; ++n)
        store.set_int(level_key(n), 1);
    }
    return read_file(prefs_file());
  };
  struct Case {
    const char* what;
    std::string (*damage)(std::string good);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](std::string good) { return std::string(good.size(), '\xA7') + "not preferences"; }},
      {"cut short", [](std::string good) { return good.substr(0, good.size() / 2); }},
      {"one byte changed",
       [](std::string good) {
         // XOR with 0x10 flips one bit and so changes the byte whatever it held, for example 0x41
         // to 0x51. The file keeps its length, which means the damage shows only in its contents.
         good[good.size() / 2] = static_cast<char>(good[good.size() / 2] ^ 0x10);
         return good;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files set aside for an earlier row would shift the numbering, and this row expects its own
    // to be "damaged-1".
    for (const auto& entry : fs::directory_iterator(folder()))
      fs::remove(entry.path());
    const std::string damaged = c.damage(full_store());
    write_file(prefs_file(), damaged);
    log.clear();

    // The menu opens with every level but the first locked.
    start(game::kMenuSceneIndex);
    step();
    click(paths::kPlay);
    EXPECT_TRUE(shown(lock_of(2)));
    EXPECT_TRUE(shown(lock_of(10)));
    // The store had every level open before the damage, so a missing key shows that nothing was
    // salvaged from it.
    EXPECT_FALSE(world().preferences().has_key(level_key(2)));
    EXPECT_EQ(1, log.count(prefs_file().string())) << "one line about the file";
    const fs::path aside = prefs_file().string() + ".damaged-1";
    EXPECT_EQ(damaged, read_file(aside)) << "kept aside as it was";
    // The damaged file was moved away, not copied, and opening the menu alone writes no new one.
    EXPECT_FALSE(fs::exists(prefs_file()));

    // A run on the damaged file still plays; the kept-aside file stays untouched.
    write_file(prefs_file(), damaged);
    log.clear();
    const std::vector<std::string> lines = run(1);
    EXPECT_EQ(0, result.exit_code);
    EXPECT_EQ(kLevel01Done, result.summary);
    EXPECT_EQ(1, log.count(prefs_file().string()));
    EXPECT_EQ(damaged, read_file(aside));
    // The name ending in 1 is taken by now, so the second damaged file gets the next number and
    // the first is not overwritten.
    EXPECT_EQ(damaged, read_file(prefs_file().string() + ".damaged-2"));
    const engine::Preferences fresh(prefs_file());
    // Completing level 01 stored the key of level 02. Level 03 was open in the damaged store, so
    // its absence shows that the run began with an empty one.
    EXPECT_EQ(1, fresh.get_int(level_key(2)));
    EXPECT_FALSE(fresh.has_key(level_key(3)));
  }
}

}  // namespace
}  // namespace e2e
