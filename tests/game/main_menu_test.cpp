/*
 * Builds the menu scene from code and presses its buttons by calling the script's methods
 * directly. A test may first write preferences, the time scale or a MenuSetup; start_menu then
 * loads the scene and runs one frame, after which panels, overlays and pending loads can be read.
 * Level n from 2 to 10 has its own unlock key and the overlay at entry n - 2 of LevelLock, while
 * level 1 has neither. The scenes after the menu are empty, so a started level can be followed as
 * far as the loading scene without anything there acting on LevelToLoad.
 */
#include "game/menu/main_menu_script.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/banner_at_top.hpp"
#include "ads/qm_globals.hpp"
#include "game/scenes/build_list.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

// What build_menu should put into the scene. The default is a complete menu: both ad objects and
// nine visible overlays.
struct MenuSetup {
  bool facades = true;  // the ads facade and the house banner exist
  int locks = 9;
  std::set<int> absent_locks;  // entries of LevelLock that refer to nothing
  std::set<int> hidden_locks;  // overlays that the scene itself hides
};

// Pointers into the scene that was built last. The world owns the objects, so the pointers must
// not be used once another scene has been loaded.
struct MenuScene {
  MainMenuScript* menu = nullptr;
  engine::SceneObject* main_panel = nullptr;
  engine::SceneObject* levels_panel = nullptr;
  engine::SceneObject* quit_panel = nullptr;
  std::vector<engine::SceneObject*> locks;  // nullptr for an absent entry
};

class MainMenu : public ::testing::Test {
 protected:
  MainMenu() {
    reset_all_statics();
    std::vector<engine::SceneEntry> list;
    // The lambda reads setup_ when the scene is loaded, not when the list is made, so each load
    // can build a different menu.
    list.push_back({"Menu", [this](engine::World& w) { build_menu(w); }});
    for (int i = 1; i <= kLoadingSceneIndex; ++i) {
      list.push_back({"Scene" + std::to_string(i), [](engine::World&) {}});
    }
    world.scenes().set_build_list(std::move(list));
  }
  ~MainMenu() override { reset_all_statics(); }

  // Returns the fixture's own scene_, which a later call fills anew; a reference kept from an
  // earlier call then shows the new scene.
  MenuScene& start_menu(MenuSetup setup = {}) {
    // Must come before the load, because build_menu reads setup_ while the scene is being created.
    setup_ = std::move(setup);
    EXPECT_TRUE(world.load_first_scene(kMenuSceneIndex));
    world.step(kFrame);
    return scene_;
  }
  MainMenuScript& menu() { return *scene_.menu; }
  // Indices of the overlays that are hidden.
  std::set<int> hidden_locks() {
    // Absent entries are left out, so a result never mixes up "hidden" with "not there". The
    // indices are those of LevelLock: 0 stands for level 2 and 8 for level 10.
    std::set<int> out;
    for (std::size_t k = 0; k < scene_.locks.size(); ++k) {
      if (scene_.locks[k] && !scene_.locks[k]->active_self()) out.insert(static_cast<int>(k));
    }
    return out;
  }

  engine::World world;

 private:
  void build_menu(engine::World& w) {
    // Drops the pointers of the previous load; without this the locks of two menus would pile up
    // in one vector.
    scene_ = MenuScene{};
    if (setup_.facades) {
      w.create_object("AdsManager").add<ads::Ads_Manager>();
      w.create_object("Banner").add<ads::BannerAtTop>();
    }
    MainMenuScript& m = w.create_object("Menu").add<MainMenuScript>();
    scene_.menu = &m;
    auto& canvas = w.create_object("MenuCanvas");
    canvas.add<engine::Canvas>();
    scene_.main_panel = &w.create_object("MainMenuPanel", &canvas);
    scene_.levels_panel = &w.create_object("LevelsPanel", &canvas);
    scene_.quit_panel = &w.create_object("QuitPanel", &canvas);
    m.MainMenuPanel = *scene_.main_panel;
    m.LevelsPanel = *scene_.levels_panel;
    m.QuitPanel = *scene_.quit_panel;
    for (int k = 0; k < setup_.locks; ++k) {
      if (setup_.absent_locks.contains(k)) {
        // Both lists get an entry even for an absent overlay, so index k means the same level in
        // each of them.
        scene_.locks.push_back(nullptr);
        m.LevelLock.emplace_back();
        continue;
      }
      // Entry 0 becomes "Lock2" and entry 8 "Lock10".
      auto& lock = w.create_object("Lock" + std::to_string(k + 2), scene_.levels_panel);
      lock.set_active(!setup_.hidden_locks.contains(k));
      scene_.locks.push_back(&lock);
      m.LevelLock.push_back(lock);
    }
  }

  MenuSetup setup_;
  MenuScene scene_;
};

TEST_F(MainMenu, OpensOnTheMainPanelAndRunsTimeEvenAfterAPausedLevel) {
  // Set before the load, as a level left while paused would leave it; the menu has to put it back
  // to 1.
  world.time().set_time_scale(0);
  engine::LogCapture log;
  MenuScene& s = start_menu();
  EXPECT_TRUE(s.main_panel->active_self());
  EXPECT_FALSE(s.levels_panel->active_self());
  EXPECT_FALSE(s.quit_panel->active_self());
  EXPECT_EQ(1.0f, world.time().time_scale());
  EXPECT_EQ(engine::Screen::kNeverSleep, world.screen().sleep_timeout());
  EXPECT_EQ(1, count_of(world.scheduler().pending_invocation_names(), "AdAtStart"));

  // Ten frames are enough for the delayed call to run and leave the queue. The log then covers
  // both the start and that call.
  for (int i = 0; i < 10; ++i)
    world.step(kFrame);
  EXPECT_EQ(0, count_of(world.scheduler().pending_invocation_names(), "AdAtStart"));
  EXPECT_EQ(0, log.count(kMissing));
}

TEST_F(MainMenu, HidesTheOverlaysOfExactlyTheLevelsStoredAsUnlocked) {
  struct Case {
    const char* name;
    std::map<int, int> stored;  // level -> value under its key
    std::set<int> hidden;       // LevelLock entries
  };
  // Only a stored 1 unlocks; 2 and -1 leave the overlay up. Level 7 alone hides entry 5, which
  // shows that no level depends on the ones before it.
  const Case cases[] = {
      {"fresh install", {}, {}},
      {"a value other than 1", {{5, 2}, {6, -1}}, {}},
      {"keys are independent", {{7, 1}}, {5}},
      {"first and last", {{2, 1}, {10, 1}}, {0, 8}},
      {"everything",
       {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}},
       {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Preferences belong to the world and survive a scene load, so keys of the previous case would
    // otherwise still unlock levels.
    world.preferences().delete_all();
    for (auto [level, value] : c.stored)
      world.preferences().set_int(key_of_level(level), value);
    start_menu();
    EXPECT_EQ(c.hidden, hidden_locks());
  }
}

// No key is stored here, so level 5 is locked, yet its overlay at entry 3 stays hidden. The menu
// hides overlays and does not switch them on.
TEST_F(MainMenu, NeverShowsAnOverlayTheSceneHides) {
  MenuSetup setup;
  setup.hidden_locks = {3};
  start_menu(setup);
  EXPECT_EQ((std::set<int>{3}), hidden_locks());
}

TEST_F(MainMenu, SkipsMissingOverlays) {
  struct Case {
    const char* name;
    int locks;
    std::set<int> absent;
    std::set<int> hidden;
  };
  // The second case has a list shorter than the nine lockable levels, the third has gaps at both
  // ends and in the middle.
  const Case cases[] = {{"none", 0, {}, {}},
                        {"four of nine", 4, {}, {0, 1, 2, 3}},
                        {"absent entries", 9, {0, 4, 8}, {1, 2, 3, 5, 6, 7}}};
  // With every level unlocked the menu has a reason to touch all nine entries, including those
  // that are missing.
  for (int n = 2; n <= 10; ++n)
    world.preferences().set_int(key_of_level(n), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuSetup setup;
    setup.locks = c.locks;
    setup.absent_locks = c.absent;
    MenuScene& s = start_menu(setup);
    // The entries after a gap must still be hidden, so a missing one is passed over rather than
    // ending the walk.
    EXPECT_EQ(c.hidden, hidden_locks());
    EXPECT_TRUE(s.main_panel->active_self()) << "the start-up did not finish";
  }
}

TEST_F(MainMenu, ALevelButtonStartsItsLevelOnlyWhileItsOwnKeyHoldsOne) {
  using Select = void (MainMenuScript::*)();
  const Select buttons[] = {
      &MainMenuScript::SelectLevelOneButton,   &MainMenuScript::SelectLevelTwoButton,
      &MainMenuScript::SelectLevelThreeButton, &MainMenuScript::SelectLevelFourButton,
      &MainMenuScript::SelectLevelFiveButton,  &MainMenuScript::SelectLevelSixButton,
      &MainMenuScript::SelectLevelSevenButton, &MainMenuScript::SelectLevelEightButton,
      &MainMenuScript::SelectLevelNineButton,  &MainMenuScript::SelectLevelTenButton,
  };
  // No button stores 42, so finding it unchanged proves that a refused press wrote nothing.
  constexpr int kStale = 42;
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    // The table starts at level one, hence the shift: level 1 is entry 0.
    const Select press = buttons[level - 1];

    // Every other level open, this one not: only its own key counts.
    world.preferences().delete_all();
    for (int n = 2; n <= 10; ++n) {
      if (n != level) world.preferences().set_int(key_of_level(n), 1);
    }
    // The key exists but holds 2, so a check for mere presence would wrongly open the level. Level
    // 1 gets no key at all and must start anyway.
    if (level > 1) world.preferences().set_int(key_of_level(level), 2);
    start_menu();
    // Set after the menu has started, so that nothing done during start-up can hide the marker.
    MainMenuScript::LevelToLoad = kStale;
    if (level > 1) {
      (menu().*press)();
      EXPECT_EQ(kStale, MainMenuScript::LevelToLoad);
      EXPECT_FALSE(world.scenes().pending().has_value());
      // The key is read when the button is pressed, not when the menu opened.
      world.preferences().set_int(key_of_level(level), 1);
    }
    (menu().*press)();
    EXPECT_EQ(level, MainMenuScript::LevelToLoad);
    // The press only asks for the load. The scene changes during the next step, which is why the
    // active index is checked after it.
    EXPECT_EQ(kLoadingSceneIndex, world.scenes().pending());
    world.step(kFrame);
    EXPECT_EQ(kLoadingSceneIndex, world.scenes().active_index());
    EXPECT_EQ(level, MainMenuScript::LevelToLoad) << "the load reset the level to load";
  }
}

// The levels panel lies over the main one, which stays active throughout; closing therefore has
// nothing to show again.
TEST_F(MainMenu, TheLevelsPanelOpensOverTheMainPanelAndCloses) {
  MenuScene& s = start_menu();
  menu().PlayButton();
  EXPECT_TRUE(s.levels_panel->active_self());
  EXPECT_TRUE(s.main_panel->active_self());
  menu().BackFromLevelsPanel();
  EXPECT_FALSE(s.levels_panel->active_self());
  EXPECT_TRUE(s.main_panel->active_self());
}

TEST_F(MainMenu, QuittingAsksFirstAndNoChangesNothingElse) {
  MenuScene& s = start_menu();
  // The levels panel is opened first so that the answer "no" can be seen to leave it open.
  menu().PlayButton();
  menu().QuitButton();
  EXPECT_TRUE(s.quit_panel->active_self());
  menu().NoButton();
  EXPECT_FALSE(s.quit_panel->active_self());
  EXPECT_TRUE(s.main_panel->active_self());
  EXPECT_TRUE(s.levels_panel->active_self());
  EXPECT_FALSE(world.application().quit_requested());

  menu().QuitButton();
  menu().YesButton();
  EXPECT_TRUE(world.application().quit_requested());
}

// Five calls open three pages. Two of them lead to the publisher's page, the link passed to
// OnGetMoreGames being ignored, and the privacy and share buttons open nothing.
TEST_F(MainMenu, TheStoreButtonsOpenTheGamesAndThePublishersPages) {
  start_menu();
  menu().RateUsButton();
  menu().MoreButton();
  menu().OnGetMoreGames("https://example.org/ignored");
  menu().PrivacyPolicyButton();
  menu().ShareButton();
  const std::string rate = "market://details?id=" + ads::QmGlobals::BundleId;
  const std::string more = "market://developer?id=" + ads::QmGlobals::DeveloperAccount;
  EXPECT_EQ((std::vector<std::string>{rate, more, more}), world.application().opened_urls());
}

TEST_F(MainMenu, RunsWithoutTheAdObjectsAndSaysSoOnceEach) {
  engine::LogCapture log;
  MenuSetup setup;
  setup.facades = false;
  MenuScene& s = start_menu(setup);
  // Gives the delayed ad call time to run, so that its missing object is logged too.
  for (int i = 0; i < 10; ++i)
    world.step(kFrame);
  menu().QuitButton();
  menu().QuitButton();
  EXPECT_TRUE(s.main_panel->active_self());
  EXPECT_TRUE(s.quit_panel->active_self());
  EXPECT_EQ(1, log.count("BannerAtTop instance is missing"));
  EXPECT_EQ(1, log.count("Ads_Manager instance is missing"));
  // The total equals one line for each of the two objects, so the second press of the quit button
  // added none.
  EXPECT_EQ(2, log.count(kMissing));
}

}  // namespace
}  // namespace game::test
