/*
 * Ties the menu's level select to the progress stored on disk. A helper opens the menu, tries the
 * locked buttons and starts the highest open level. One test gives it stores written by hand, the
 * other the store that a complete run of the game leaves behind. The preference file carries
 * progress from one world to the next, so it has to be in place before the menu starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/menu/main_menu_script.hpp"
#include "game_fixture.hpp"

namespace e2e {
namespace {

using game::MainMenuScript;

class Campaign : public GameTest {
 protected:
  // Opens the menu's level select and checks that exactly the levels in `open` can be started:
  // their overlays are off, the buttons of the others are covered and start nothing.
  void expect_menu_opens(const std::set<int>& open) {
    start(game::kMenuSceneIndex);
    step();
    click(paths::kPlay);
    ASSERT_TRUE(shown(paths::kLevelsPanel));
    // `object_at` also finds inactive objects, so null means that level 01 has no overlay at all.
    // The other levels must have one, and only whether it is shown varies.
    EXPECT_EQ(nullptr, object_at(level_button(1) + "/Lock")) << "level 01 has no lock";
    for (int n = 2; n <= 10; ++n) {
      SCOPED_TRACE("level " + two_digits(n));
      ASSERT_NE(nullptr, object_at(lock_of(n)));
      EXPECT_EQ(!open.contains(n), shown(lock_of(n)));
    }
    for (int n = 1; n <= 10; ++n) {
      if (open.contains(n)) continue;
      SCOPED_TRACE("locked level " + two_digits(n));
      // The load count is compared as well as the scene index, because loading the menu again
      // would leave the index as it was.
      const int loads = world().scenes().load_count();
      click(level_button(n));
      EXPECT_EQ(0, MainMenuScript::LevelToLoad);
      EXPECT_EQ(loads, world().scenes().load_count());
      EXPECT_EQ(game::kMenuSceneIndex, world().scenes().active_index());
    }
    // The highest open level starts through the loading scene.
    const int highest = *open.rbegin();
    // This comes last because it leaves the menu. The set is ordered, so {1, 10} gives 10; `open`
    // must not be empty.
    click(level_button(highest));
    EXPECT_EQ(game::kLoadingSceneIndex, world().scenes().active_index());
    EXPECT_EQ(highest, MainMenuScript::LevelToLoad);
    EXPECT_TRUE(step_until([&] { return world().scenes().active_index() == highest; }, 5 * 60));
  }
};

TEST_F(Campaign, TheMenuOpensTheFirstLevelAndEveryLevelWhoseKeyHoldsOne) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> stored;
    std::set<int> open;
  };
  // Only the value 1 opens a level: 2, 0 and -1 leave it locked. Each key stands alone, so Level10
  // opens level 10 while 2 to 9 stay locked.
  const Case cases[] = {
      {"a fresh store", {}, {1}},
      {"levels 2 to 5 opened",
       {{"Level02", 1}, {"Level03", 1}, {"Level04", 1}, {"Level05", 1}},
       {1, 2, 3, 4, 5}},
      {"only the last level opened", {{"Level10", 1}}, {1, 10}},
      {"keys holding other values", {{"Level02", 2}, {"Level03", 0}, {"Level04", -1}}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(prefs_file());
    {
      engine::Preferences store(prefs_file());
      for (const auto& [key, value] : c.stored)
        store.set_int(key, value);
    }
    expect_menu_opens(c.open);
  }
}

TEST_F(Campaign, TheWholeGameFromAFreshStoreCompletesEveryLevelAndOpensThemAll) {
  std::vector<std::string> lines;
  const app::RunResult run =
      app::run_game(options, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(0, run.exit_code) << run.summary;
  EXPECT_EQ("levels completed: 01 02 03 04 05 06 07 08 09 10; every level played was completed",
            run.summary);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(run.summary, lines.back());

  {
    const engine::Preferences stored(prefs_file());
    // Level 01 needs no key to be open, so completing the game must not write one. Finishing level
    // n opens n + 1, which gives the keys 02 to 10.
    EXPECT_FALSE(stored.has_key("Level01"));
    for (int n = 2; n <= 10; ++n) {
      EXPECT_EQ(1, stored.get_int(level_key(n), 0)) << level_key(n);
    }
  }

  // The next run of the game finds every level open.
  options.max_seconds = 1;
  lines.clear();
  const app::RunResult again =
      app::run_game(options, [&](const std::string& line) { lines.push_back(line); });
  // One simulated second is far too short to finish, so this run has to fail; just the lines it
  // prints at its start matter.
  EXPECT_NE(0, again.exit_code);
  int open_lines = 0;
  for (const std::string& line : lines) {
    if (line.find("levels open: ") == std::string::npos) continue;
    ++open_lines;
    EXPECT_TRUE(line.ends_with("levels open: 01 02 03 04 05 06 07 08 09 10")) << line;
  }
  // Without this count the loop above would pass even if no line listed the open levels.
  EXPECT_EQ(1, open_lines);
  expect_menu_opens({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
}

}  // namespace
}  // namespace e2e
