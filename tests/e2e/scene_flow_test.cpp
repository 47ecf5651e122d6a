/*
 * Plays the game through its on-screen buttons and checks which scene the pause and end-of-level
 * panels lead to, and in what state that scene starts. Restart and next level load a level
 * directly, while home passes through the loading scene to the menu. Tests that cover several
 * panels keep a table whose `reach_panel` brings one of them up from a freshly started level 1,
 * and press the button only once that panel is shown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/menu/loading.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game_fixture.hpp"

namespace e2e {
namespace {

using game::Loading;
using game::MainMenuScript;

constexpr float kLevel01Limit = 45;  // seconds
constexpr float kLoadingWait = 2;    // seconds of game time in the loading scene
// A frame at 60 per second lasts about 0.0167 s, so a wait may come out one frame long or short,
// but not two.
constexpr float kFrameSlack = 0.02f;

class SceneFlow : public GameTest {
 protected:
  // Clicks the button and follows the scene loads it starts until `index` is active; whether the
  // loading scene was active on the way.
  bool click_and_follow_to(const std::string& button, int index) {
    bool via_loading = false;
    click(button);
    step_until(
        [&] {
          // The flag accumulates over the checks because the loading scene is no longer active
          // once `index` is reached; a single look at the end would miss it.
          via_loading |= world().scenes().active_index() == game::kLoadingSceneIndex;
          return world().scenes().active_index() == index;
        },
        5 * 60);
    // gtest's ASSERT macros need a function returning void, so a load that never arrives is
    // reported here and the caller still goes on.
    EXPECT_EQ(index, world().scenes().active_index());
    return via_loading;
  }
};

TEST_F(SceneFlow, RestartStartsTheSameLevelAfreshWithoutTheLoadingScene) {
  struct Case {
    const char* panel;
    const char* restart;
    std::function<void()> reach_panel;
  };
  const Case cases[] = {
      {paths::kPausePanel, paths::kPauseRestart,
       [this] {
         drive(180);
         click(paths::kPause);
         step(30);  // the pause's interstitial has come and time has stopped
       }},
      {paths::kCompletePanel, paths::kCompleteRestart,
       [this] { ASSERT_TRUE(play_to_completion()); }},
      {paths::kGameOverPanel, paths::kGameOverRestart,
       [this] { step_until([&] { return shown(paths::kGameOverPanel); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restart);
    start_play(1);
    c.reach_panel();
    // An ASSERT inside `reach_panel` leaves only that lambda, so this one ends the test when the
    // panel did not come up.
    ASSERT_TRUE(shown(c.panel));
    // Some time must have been used up, or finding the full 45 s after the restart would prove
    // nothing.
    ASSERT_LT(general().Timer, kLevel01Limit);
    const int loads = world().scenes().load_count();

    EXPECT_FALSE(click_and_follow_to(c.restart, 1));
    // One load, straight to level 1; a detour through the loading scene would add a second.
    EXPECT_EQ(loads + 1, world().scenes().load_count());
    step();  // the level's first frame
    EXPECT_TRUE(shown(paths::kObjectivePanel));
    EXPECT_FALSE(shown(paths::kMainPanel));
    EXPECT_FALSE(shown(c.panel));
    EXPECT_EQ(kLevel01Limit, general().Timer);
    EXPECT_EQ(1, time_scale());
    EXPECT_FALSE(general().lets_go());
    // And it plays as on its first start.
    EXPECT_TRUE(play_to_completion());
  }
}

TEST_F(SceneFlow, NextLevelStartsTheFollowingLevelWithoutTheLoadingScene) {
  start_play(1);
  ASSERT_TRUE(play_to_completion());
  EXPECT_FALSE(click_and_follow_to(paths::kNextLevel, 2));
  EXPECT_EQ("02", world().scenes().active_name());
  step();
  EXPECT_TRUE(shown(paths::kObjectivePanel));
  EXPECT_EQ(60, general().Timer);
}

TEST_F(SceneFlow, HomeGoesThroughTheLoadingSceneToTheMenuWithoutAnInterstitial) {
  struct Case {
    const char* panel;
    const char* home;
    std::function<void()> reach_panel;
  };
  const Case cases[] = {
      {paths::kCompletePanel, paths::kCompleteHome, [this] { ASSERT_TRUE(play_to_completion()); }},
      {paths::kPausePanel, paths::kPauseHome, [this] { click(paths::kPause); }},
      {paths::kGameOverPanel, paths::kGameOverHome,
       [this] { step_until([&] { return shown(paths::kGameOverPanel); }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.home);
    start_play(1);
    c.reach_panel();
    ASSERT_TRUE(shown(c.panel));
    // The panel's own interstitial comes and time stops first.
    ASSERT_TRUE(step_until([&] { return time_scale() == 0; }, 60));
    // With 7 in place, the 0 expected in the menu can only come from a reset on the way.
    MainMenuScript::LevelToLoad = 7;  // left from an earlier visit to the menu
    // The panel's own interstitial has come by now; the final count of 0 is meant for the way home
    // alone.
    log.clear();

    click(c.home);
    ASSERT_EQ(game::kLoadingSceneIndex, world().scenes().active_index());
    EXPECT_TRUE(Loading::hideAd);
    step();  // the loading scene's first frame
    EXPECT_TRUE(Loading::hideAd);
    EXPECT_TRUE(shown(paths::kLoadingText));
    const float loading_from = game_time();

    ASSERT_TRUE(step_until([&] { return world().scenes().active_index() == game::kMenuSceneIndex; },
                           5 * 60));
    EXPECT_NEAR(kLoadingWait, game_time() - loading_from, kFrameSlack);
    EXPECT_FALSE(Loading::hideAd);
    EXPECT_EQ(0, MainMenuScript::LevelToLoad);
    step();
    EXPECT_TRUE(shown(paths::kMainMenuPanel));
    EXPECT_EQ(1, time_scale());
    EXPECT_EQ(0, interstitials());
  }
}

TEST_F(SceneFlow, TheLastLevelsCompletePanelOffersNoNextLevel) {
  start_play(game::kLastLevelIndex);
  ASSERT_TRUE(play_to_completion());
  EXPECT_TRUE(shown(paths::kNextLevel)) << "the button stays in view";
  std::string why;
  EXPECT_FALSE(world().can_click(paths::kNextLevel, &why));
  EXPECT_EQ("the button is not interactable", why);
  EXPECT_TRUE(world().can_click(paths::kCompleteRestart));
  EXPECT_TRUE(world().can_click(paths::kCompleteHome));

  // The active index could not tell a reload of this same level from no load at all, so the count
  // is compared too.
  const int loads = world().scenes().load_count();
  world().click(paths::kNextLevel);
  step(10);
  EXPECT_EQ(loads, world().scenes().load_count());
  EXPECT_EQ(game::kLastLevelIndex, world().scenes().active_index());
  EXPECT_TRUE(shown(paths::kCompletePanel));
}

}  // namespace
}  // namespace e2e
