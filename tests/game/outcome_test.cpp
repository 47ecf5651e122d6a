/*
 * Plays levels to their end, pauses them and leaves them, checking panels, stored unlocks, time
 * scale and ad requests. Tests start a level through the fixture, call play, then act through
 * General or by clicking named buttons. Ending or pausing a level queues an ad step that runs
 * about 0.1 s later, asks for the interstitial and stops time, so many tests step ten frames
 * before they look. A guard, read through ads_shown, keeps that step from running twice until play
 * is continued; the settings panel asks for its ad at once and ignores the guard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/qm_globals.hpp"
#include "game/level/general.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game/scenes/build_list.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

using vehicle::MobileControls;

class Outcome : public LevelFixture {
 protected:
  // The levels 2 to 10 whose unlock key is stored, as a bit per level.
  int unlocked() {
    // Levels 2 and 4 together give 4 + 16 = 20. Presence alone counts here, so a key stored with a
    // wrong value still shows up as an extra bit.
    int bits = 0;
    for (int n = 2; n <= 10; ++n) {
      if (world.preferences().has_key(key_of_level(n))) bits |= 1 << n;
    }
    return bits;
  }
};

TEST_F(Outcome, CompletionUnlocksExactlyTheLevelAfterThisOne) {
  struct Case {
    int index;
    int unlocks;  // 0 for none
  };
  // The tenth level and the bonus level have no successor and must store nothing.
  const Case cases[] = {{1, 2}, {2, 3}, {5, 6}, {8, 9}, {9, 10}, {10, 0}, {kBonusLevelIndex, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(world.scenes().entry(c.index)->name);
    world.preferences().delete_all();
    LevelScene& s = start_level(c.index);
    play();
    general().Mission_Complete();
    // Comparing the whole mask also catches a key stored for some other level: completing level 5
    // must give exactly 1 << 6, which is 64.
    EXPECT_EQ(c.unlocks ? 1 << c.unlocks : 0, unlocked());
    if (c.unlocks) {
      EXPECT_EQ(1, world.preferences().get_int(key_of_level(c.unlocks)));
    }
    EXPECT_TRUE(s.complete_panel->active_self());
    EXPECT_FALSE(s.main_panel->active_self());
    EXPECT_TRUE(General::_Complete);
    // The ad step is only queued at this point, since no frame has run after the completion.
    EXPECT_EQ(1, pending_ads());
  }
}

TEST_F(Outcome, TheLastLevelKeepsItsNextLevelButtonVisibleButUnpressable) {
  LevelScene& s = start_level(10);
  general().Mission_Complete();
  step();
  // The button stays active while clicks on it are refused, so it is disabled rather than hidden.
  // Home on the same panel still works.
  EXPECT_TRUE(s.next_level->active_in_scene());
  EXPECT_FALSE(world.can_click("GameCanvas/GameCompletePanel/Next"));
  EXPECT_TRUE(world.can_click("GameCanvas/GameCompletePanel/Home"));

  // The ninth level is the counterpart: the same path does accept a click when a next level
  // exists.
  start_level(9);
  general().Mission_Complete();
  step();
  EXPECT_TRUE(world.can_click("GameCanvas/GameCompletePanel/Next"));
}

TEST_F(Outcome, TheLastLevelCompletesWhenItsPanelHasNoNextLevelButton) {
  struct Case {
    const char* name;
    bool keep_second_child;
  };
  const Case cases[] = {{"no second child", false}, {"second child without a button", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelScene& s = start_level(10);
    // Takes the button out of the panel. In the second case a plain label then fills the gap, so a
    // child is found but has no button.
    s.next_level->set_parent(nullptr);
    if (c.keep_second_child) world.create_object("Label", s.complete_panel);
    play();
    engine::LogCapture log;
    general().Mission_Complete();
    // The second call must not log the missing button again, nor bring a second interstitial.
    general().Mission_Complete();
    EXPECT_EQ(1, log.count(kMissing));
    EXPECT_TRUE(s.complete_panel->active_self());
    EXPECT_FALSE(s.main_panel->active_self());
    EXPECT_TRUE(General::_Complete);
    // The missing button must not cut the completion short: the delayed step still has to stop
    // time and ask for the ad.
    step(10);
    EXPECT_EQ(0.0f, world.time().time_scale());
    EXPECT_EQ(1, log.count(kInterstitial));
  }
}

TEST_F(Outcome, RepeatedCompletionRequestsOneInterstitialAndStopsTimeAfterTheFirstCall) {
  LevelScene& s = start_level(3);
  play();
  engine::LogCapture log;
  general().Mission_Complete();
  for (int frame = 0; frame < 5; ++frame) {
    step();
    // Removing the key before each call shows that every repeat stores the unlock again, even
    // though the ad is requested once. Level 3 unlocks "Level04".
    world.preferences().delete_key("Level04");
    general().Mission_Complete();
    EXPECT_EQ(1, world.preferences().get_int("Level04")) << "frame " << frame;
  }
  EXPECT_EQ(1.0f, world.time().time_scale()) << "stopped before 0.1 s had passed";
  // At 60 frames a second 0.1 s is 6 frames, so time still runs after 5 and has stopped after 7.
  // Had each call restarted the delay, the last one would be only 2 frames old here.
  step(2);
  EXPECT_EQ(0.0f, world.time().time_scale());
  step(20);
  EXPECT_EQ(1, log.count(kInterstitial));
  EXPECT_TRUE(s.complete_panel->active_self());
}

TEST_F(Outcome, FailureShowsTheGameOverPanelInCameraModeAndStoresNothing) {
  LevelScene& s = start_level(4);
  play();
  engine::LogCapture log;
  general().Mission_Failed();
  EXPECT_TRUE(s.over_panel->active_self());
  EXPECT_FALSE(s.main_panel->active_self());
  EXPECT_FALSE(s.complete_panel->active_self());
  EXPECT_EQ(engine::Canvas::RenderMode::ScreenSpaceCamera, s.canvas_mode());
  // The delayed step runs before the preferences are checked, so a write from there would be
  // noticed as well.
  step(10);
  EXPECT_EQ(0, unlocked());
  EXPECT_FALSE(world.preferences().dirty());
  EXPECT_EQ(0.0f, world.time().time_scale());
  EXPECT_EQ(1, log.count(kInterstitial));
}

TEST_F(Outcome, ContinuingRightAfterPausingLeavesThePendingAdStepToStopTime) {
  LevelScene& s = start_level(5);
  play();
  world.click("GameCanvas/MainPanel/Pause");
  // With the frame after the continue, three frames pass in all, fewer than the six of the delay,
  // so the ad step is still waiting.
  step(2);
  ASSERT_TRUE(s.pause_panel->active_self());
  world.click("GameCanvas/PausePanel/Continue");
  step();
  ASSERT_TRUE(s.main_panel->active_self());

  // Opened after the continue, so the interstitial counted below can only come from the step that
  // was already queued.
  engine::LogCapture log;
  step(10);
  EXPECT_EQ(0.0f, world.time().time_scale());
  EXPECT_EQ(1, log.count(kInterstitial));
  EXPECT_TRUE(s.main_panel->active_self());
  EXPECT_FALSE(s.pause_panel->active_self());
}

TEST_F(Outcome, OnlyContinuingLetsTheAdStepRunAgain) {
  start_level(6);
  play();
  engine::LogCapture log;
  general().PauseButton();
  step(10);
  ASSERT_EQ(1, log.count(kInterstitial));

  // Still paused: an ending level asks for no second interstitial.
  general().Mission_Failed();
  general().Mission_Complete();
  step(10);
  EXPECT_EQ(1, log.count(kInterstitial));

  // Continuing clears the guard, and the next pause brings the count from 1 to 2.
  general().ContinueButton();
  EXPECT_EQ(1.0f, world.time().time_scale());
  general().PauseButton();
  step(10);
  EXPECT_EQ(2, log.count(kInterstitial));
}

TEST_F(Outcome, OpeningTheSettingsAsksForAnInterstitialEveryTime) {
  LevelScene& s = start_level(7);
  play();
  general().PauseButton();
  step(10);
  // The guard is already set before the settings are opened, so each further request shows that
  // SettingsButton does not consult it.
  ASSERT_TRUE(general().ads_shown());

  engine::LogCapture log;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // Puts time back to running, so that the 0 read below is the work of this press and not left
    // from the pause.
    world.time().set_time_scale(1);
    general().SettingsButton();
    EXPECT_EQ(i, log.count(kInterstitial));
    EXPECT_EQ(0.0f, world.time().time_scale()) << "time stops at once";
    EXPECT_TRUE(s.settings_panel->active_self());
    EXPECT_FALSE(s.main_panel->active_self());
    step();
    general().CloseSettingsButton();
  }
  EXPECT_TRUE(general().ads_shown()) << "the settings panel changed the ad guard";
}

TEST_F(Outcome, EverySettingsChoiceResumesPlayAndClosesThePanel) {
  struct Case {
    const char* name;
    void (General::*choose)();
    int stored_control;  // 0: "Control" is not written
    int mode;            // -1: the mode is not touched
    int quality;         // -1: the quality is not touched
  };
  // Control choices are stored as 1 to 3 under "Control", while quality choices change only the
  // level in use. Closing does neither.
  const Case cases[] = {
      {"keypad", &General::KeypadControlButton, 1, MobileControls::kButtons, -1},
      {"gyro", &General::GyroControlButton, 2, MobileControls::kTilt, -1},
      {"steering", &General::SteeringControlButton, 3, MobileControls::kSteeringWheel, -1},
      {"low", &General::LowQualityButon, 0, -1, 1},
      {"medium", &General::MediumQualityButon, 0, -1, 3},
      {"high", &General::HighQualityButon, 0, -1, 5},
      {"close", &General::CloseSettingsButton, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.preferences().delete_all();
    LevelScene& s = start_level(2);
    play();
    // Something other than what the choice selects, so that a missed change shows.
    const int mode_before = c.mode < 0 ? MobileControls::kTilt : (c.mode + 1) % 3;
    s.controls->select_mode(mode_before);
    // No choice selects level 0, so any quality change is visible, and a 0 afterwards means it was
    // left alone.
    world.quality().set_level(0);
    general().SettingsButton();

    (general().*c.choose)();
    EXPECT_EQ(1.0f, world.time().time_scale());
    EXPECT_FALSE(s.settings_panel->active_self());
    EXPECT_TRUE(s.main_panel->active_self());
    // Reading a key that was never written gives 0, which is how the quality and close rows prove
    // that nothing was stored.
    EXPECT_EQ(c.stored_control, world.preferences().get_int("Control"));
    EXPECT_EQ(c.mode < 0 ? mode_before : c.mode, s.controls->mode());
    EXPECT_EQ(c.quality < 0 ? 0 : c.quality, world.quality().level());
  }
}

// The control mode is kept in the preferences and is read again by level 4. The quality is not
// kept: it goes from 5 back to 1 when that level starts.
TEST_F(Outcome, TheNextLevelAppliesTheChosenControlModeButNotTheChosenQuality) {
  start_level(3);
  play();
  general().SettingsButton();
  general().GyroControlButton();
  general().SettingsButton();
  general().HighQualityButon();
  ASSERT_EQ(5, world.quality().level());

  world.click("GameCanvas/MainPanel/Pause");
  step();
  general().Mission_Complete();
  step(10);
  world.click("GameCanvas/GameCompletePanel/Next");
  step(2);
  ASSERT_EQ(4, world.scenes().active_index());
  // scene() now describes level 4, as the level change has built new objects.
  EXPECT_EQ(MobileControls::kTilt, scene().controls->mode());
  EXPECT_EQ(1, world.quality().level());
}

TEST_F(Outcome, LeavingTheLevel) {
  struct Case {
    const char* name;
    void (General::*leave)();
    int from;
    int arrives;
    bool hide_ad;
  };
  // Restart and next level go straight to their scene. Home goes through the loading scene, with
  // the ad turned off for that trip.
  const Case cases[] = {
      {"restart", &General::RestartButton, 6, 6, false},
      {"restart of a level outside the ten", &General::RestartButton, kBonusLevelIndex,
       kBonusLevelIndex, false},
      {"next level", &General::NextLevelButton, 6, 7, false},
      {"next level from the ninth", &General::NextLevelButton, 9, 10, false},
      {"home", &General::HomeButton, 6, kLoadingSceneIndex, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loading::hideAd = false;
    // A marker that restart and next level must leave alone: going from 9 to 10 still reads 7
    // afterwards. Home overwrites it with 0, the menu.
    MainMenuScript::LevelToLoad = 7;
    start_level(c.from);
    play();
    general().PauseButton();
    step(10);
    // Time has to be stopped first, otherwise the 1 expected in the new level would prove nothing.
    ASSERT_EQ(0.0f, world.time().time_scale());

    (general().*c.leave)();
    step(2);
    EXPECT_EQ(c.arrives, world.scenes().active_index());
    EXPECT_EQ(c.hide_ad, Loading::hideAd);
    EXPECT_EQ(c.hide_ad ? 0 : 7, MainMenuScript::LevelToLoad);
    // The panels are checked only on arrival in a level, which must begin afresh with its
    // objective showing and no pause panel.
    if (c.arrives != kLoadingSceneIndex) {
      EXPECT_EQ(1.0f, world.time().time_scale());
      EXPECT_TRUE(scene().objective_panel->active_self());
      EXPECT_FALSE(scene().pause_panel->active_self());
    }
  }
}

TEST_F(Outcome, NextLevelStaysPutWhenNoLevelFollows) {
  for (int index : {10, kBonusLevelIndex}) {
    SCOPED_TRACE(index);
    start_level(index);
    engine::LogCapture log;
    general().NextLevelButton();
    // Two steps are what the other exits need to arrive, so a load requested by mistake would have
    // changed the active index by now.
    step(2);
    EXPECT_EQ(index, world.scenes().active_index());
    EXPECT_EQ(1, log.count("no level after"));
  }
}

TEST_F(Outcome, SwitchCameraTogglesBetweenTheTwoViews) {
  LevelScene& s = start_level(1);
  play();
  world.click("GameCanvas/MainPanel/Camera");
  step();
  EXPECT_FALSE(s.main_camera->active_self());
  EXPECT_TRUE(s.second_camera->active_self());
  // The second click has to restore the first view, so the switch follows the current state and
  // does not just select one camera.
  world.click("GameCanvas/MainPanel/Camera");
  step();
  EXPECT_TRUE(s.main_camera->active_self());
  EXPECT_FALSE(s.second_camera->active_self());
}

TEST_F(Outcome, TheQuitQuestion) {
  LevelScene& s = start_level(1);
  play();
  general().PauseButton();
  // Called with the pause panel open: the main panel comes back, but neither the pause panel nor
  // the application is affected.
  general().NoButton();
  EXPECT_TRUE(s.main_panel->active_self());
  EXPECT_TRUE(s.pause_panel->active_self()) << "no shows the main panel and touches nothing else";
  EXPECT_FALSE(world.application().quit_requested());

  general().YesButton();
  EXPECT_TRUE(world.application().quit_requested());
}

TEST_F(Outcome, MoreGamesOpensThePublishersPageWhateverTheLink) {
  start_level(1);
  // An empty link, a web link and a store link for another game all lead to the same page, so the
  // argument has no influence.
  for (const char* link : {"", "https://example.org/game", "market://details?id=other"}) {
    general().OnGetMoreGames(link);
  }
  const std::string page = "market://developer?id=" + ads::QmGlobals::DeveloperAccount;
  EXPECT_EQ((std::vector<std::string>{page, page, page}), world.application().opened_urls());
}

}  // namespace
}  // namespace game::test
