/*
 * Plays levels through panel clicks and an autopilot, and checks how they are lost, paused,
 * configured and started again. The tests compare the countdown text, the tractor's position, the
 * time scale and the number of logged interstitial requests before and after a stretch of frames.
 * Frames go on running while the time scale is 0, which is how a test shows that a stopped level
 * stays still and still takes clicks. The pause and failure panels stop time 0.1 s late, while the
 * settings panel stops it at once, so the tests wait differently for each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game_fixture.hpp"
#include "platform/engine/scheduler.hpp"

namespace e2e {
namespace {

using vehicle::MobileControls;

constexpr float kLevel01Limit = 45;  // seconds
// One frame and a little: how far a delayed action may land past its due time.
constexpr float kFrameSlack = 0.02f;

class LevelPlay : public GameTest {
 protected:
  // Steps until the time scale drops to 0; the game time that took.
  std::optional<float> time_until_frozen() {
    // Game time, not a frame count, is returned. A scale that is already 0 gives 0 without a step,
    // while nullopt means that 60 frames passed without a stop. The expected 0.1 s takes about 6
    // of them.
    const float from = game_time();
    if (!step_until([&] { return time_scale() == 0; }, 60)) return std::nullopt;
    return game_time() - from;
  }
};

TEST_F(LevelPlay, ALevelLeftStandingIsLostWhenItsCountdownRunsOutAndStaysStill) {
  start(1);
  // With `drive` off the autopilot still brings the level from its objective panel into play, but
  // leaves the tractor where it stands.
  app::Autopilot pilot({.single_level = 1, .drive = false});
  std::optional<engine::Vec3> parked;
  float play_started = 0;
  for (int i = 0; i < kLevelFrames && !shown(paths::kGameOverPanel); ++i) {
    pilot.act(world());
    step();
    // Taken once, on the first frame that shows the main panel, which is when the countdown
    // begins. The 45 s are measured from here, not from the scene load.
    if (!parked && shown(paths::kMainPanel)) {
      parked = tractor().position();
      play_started = game_time();
    }
  }
  ASSERT_TRUE(shown(paths::kGameOverPanel));
  ASSERT_TRUE(parked) << "play never started";
  EXPECT_NEAR(kLevel01Limit, game_time() - play_started, kFrameSlack);
  EXPECT_EQ(*parked, tractor().position());
  EXPECT_FALSE(shown(paths::kMainPanel));
  EXPECT_EQ(engine::Canvas::RenderMode::ScreenSpaceCamera, canvas_mode());
  EXPECT_EQ("Timer 0 : 00", countdown());
  EXPECT_EQ(0, interstitials()) << "the failure's interstitial waits 0.1 s";

  const std::optional<float> freeze = time_until_frozen();
  ASSERT_TRUE(freeze) << "time never stopped";
  EXPECT_NEAR(0.1f, *freeze, kFrameSlack);
  EXPECT_EQ(1, interstitials());
  EXPECT_FALSE(world().preferences().has_key(level_key(2)));

  // The lost level rests: nothing more is asked for, however long it is left.
  const std::size_t pending = world().scheduler().pending_invocations();
  step(600);
  // Waiting actions may run out during these 600 frames but may not pile up, so the count is
  // allowed to fall and not to rise.
  EXPECT_LE(world().scheduler().pending_invocations(), pending);
  EXPECT_EQ(1, interstitials());
  EXPECT_EQ("Timer 0 : 00", countdown());
  EXPECT_TRUE(shown(paths::kGameOverPanel));

  // The loop ended as soon as the panel appeared, before the autopilot could act on it. It needs
  // this one more turn to notice the loss.
  pilot.act(world());
  EXPECT_TRUE(pilot.done());
  EXPECT_EQ("level 01 was lost", pilot.failure());
}

TEST_F(LevelPlay, ARunThatEndsBeforeItsLevelIsCompletedFailsAndSaysWhen) {
  struct Case {
    double max_seconds;
    const char* summary;
  };
  // Each limit lies below the level's 45 s countdown, so the run ends by giving up and not by
  // losing. The fractions show that the summary prints the limit as given: 5 without decimals,
  // 12.25 with both.
  const Case cases[] = {
      {5, "levels completed: none; failed: gave up after 5 s of simulated time"},
      {0.5, "levels completed: none; failed: gave up after 0.5 s of simulated time"},
      {12.25, "levels completed: none; failed: gave up after 12.25 s of simulated time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_seconds);
    options.level = 1;
    options.max_seconds = c.max_seconds;
    options.quiet = true;
    const app::RunResult run = app::run_game(options, [](const std::string&) {});
    EXPECT_NE(0, run.exit_code);
    EXPECT_EQ(c.summary, run.summary);
  }
}

TEST_F(LevelPlay, PauseHoldsTheLevelStillUntilContinueAndTheLevelCanStillBeCompleted) {
  start_play(1);
  // Two seconds of driving put the tractor and the countdown in the middle of play, so that a
  // pause has something to hold.
  drive(120);
  click(paths::kPause);
  EXPECT_TRUE(shown(paths::kPausePanel));
  EXPECT_FALSE(shown(paths::kMainPanel));
  // The click ran a single frame, so the pause's request, due after 0.1 s together with the stop
  // of time, cannot have been made yet.
  EXPECT_EQ(0, interstitials());

  const std::optional<float> freeze = time_until_frozen();
  ASSERT_TRUE(freeze) << "time never stopped";
  EXPECT_NEAR(0.1f, *freeze, kFrameSlack);
  EXPECT_EQ(1, interstitials());

  const std::string countdown_paused = countdown();
  const engine::Vec3 tractor_paused = tractor().position();
  // Five seconds' worth of frames: a countdown that was still running would have changed its text
  // several times.
  step(300);
  EXPECT_EQ(countdown_paused, countdown());
  EXPECT_EQ(tractor_paused, tractor().position());
  EXPECT_EQ(1, interstitials());
  EXPECT_TRUE(shown(paths::kPausePanel));

  click(paths::kContinue);
  EXPECT_EQ(1, time_scale());
  EXPECT_TRUE(shown(paths::kMainPanel));
  EXPECT_FALSE(shown(paths::kPausePanel));
  // The countdown shows whole seconds, so the text is sure to change only after more than one of
  // them; 90 frames are 1.5 s.
  drive(90);
  EXPECT_NE(countdown_paused, countdown());
  EXPECT_NE(tractor_paused, tractor().position());
  EXPECT_TRUE(play_to_completion());
  EXPECT_TRUE(shown(paths::kCompletePanel));
}

TEST_F(LevelPlay, AfterAQuickPauseAndContinueTheSettingsPanelGetsPlayGoingAndTheLevelCanBeDone) {
  start_play(1);
  drive(60);
  click(paths::kPause);
  click(paths::kContinue);  // before the pause's interstitial, which may still stop time
  // Ten frames are about 0.17 s, longer than the pause's 0.1 s delay. A stop of time that was
  // still waiting has therefore landed before the settings panel opens.
  step(10);
  click(paths::kSettings);
  click(paths::kCloseSettings);
  EXPECT_EQ(1, time_scale());
  const std::string countdown_resumed = countdown();
  const engine::Vec3 tractor_resumed = tractor().position();
  drive(120);
  // Checked again after two seconds of play, so that a stop arriving late would be noticed too.
  EXPECT_EQ(1, time_scale());
  EXPECT_NE(countdown_resumed, countdown());
  EXPECT_NE(tractor_resumed, tractor().position());
  EXPECT_TRUE(play_to_completion());
}

TEST_F(LevelPlay, EachSettingsButtonTakesEffectAtOnceAndResumesPlay) {
  struct Case {
    const char* button;
    int stored_control;  // "Control" afterwards; 0 for absent
    int mode;            // the mobile controls' mode afterwards
    int quality;
  };
  // The store starts with the steering wheel chosen, so that every control button changes it.
  const Case cases[] = {
      {paths::kKeypad, 1, MobileControls::kButtons, 1},
      {paths::kGyro, 2, MobileControls::kTilt, 1},
      {paths::kSteering, 3, MobileControls::kSteeringWheel, 1},
      {paths::kLowQuality, 3, MobileControls::kSteeringWheel, 1},
      {paths::kMediumQuality, 3, MobileControls::kSteeringWheel, 3},
      {paths::kHighQuality, 3, MobileControls::kSteeringWheel, 5},
      {paths::kCloseSettings, 3, MobileControls::kSteeringWheel, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    fs::remove(prefs_file());
    store_ints({{"Control", 3}});
    // The log belongs to the fixture and spans all rows; clearing it makes the interstitial counts
    // below start from 0.
    log.clear();
    start_play(1);
    EXPECT_EQ(MobileControls::kSteeringWheel, controls().mode());
    EXPECT_EQ(1, world().quality().level());
    drive(60);

    click(paths::kSettings);
    EXPECT_EQ(1, interstitials()) << "requested at once";
    // Unlike the pause panel, this one has stopped time by the end of the frame that delivered the
    // click, so there is no wait before the check.
    EXPECT_EQ(0, time_scale());
    EXPECT_TRUE(shown(paths::kSettingsPanel));
    EXPECT_FALSE(shown(paths::kMainPanel));
    const std::string countdown_in_settings = countdown();
    step(120);
    EXPECT_EQ(countdown_in_settings, countdown());

    click(c.button);
    EXPECT_EQ(c.stored_control, world().preferences().get_int("Control"));
    EXPECT_EQ(c.mode, controls().mode());
    EXPECT_EQ(c.quality, world().quality().level());
    EXPECT_EQ(1, time_scale());
    EXPECT_FALSE(shown(paths::kSettingsPanel));
    EXPECT_TRUE(shown(paths::kMainPanel));
    drive(90);
    EXPECT_NE(countdown_in_settings, countdown());
    // Still the one request from opening the panel: neither the button nor the play after it may
    // add another.
    EXPECT_EQ(1, interstitials());
  }
}

TEST_F(LevelPlay, TheChosenControlModeOutlivesTheLevelButTheQualityLastsUntilItStartsAgain) {
  struct Case {
    const char* how;
    std::function<void()> start_again;
    int level;  // the level that starts again
  };
  // The first three rows start a level again inside the same world. The last builds a new world
  // over the same preference file, so there the control mode can come only from the stored key.
  const Case cases[] = {
      {"the next level",
       [this] {
         // A fatal assertion returns from this lambda alone, and needs it to return void; the test
         // itself goes on to the checks after `start_again`.
         ASSERT_TRUE(play_to_completion());
         click(paths::kNextLevel);
       },
       2},
      {"a restart from the pause panel",
       [this] {
         click(paths::kPause);
         click(paths::kPauseRestart);
       },
       1},
      {"a restart from the complete panel",
       [this] {
         ASSERT_TRUE(play_to_completion());
         click(paths::kCompleteRestart);
       },
       1},
      {"the game started anew", [this] { start(1); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    fs::remove(prefs_file());
    start_play(1);
    ASSERT_EQ(MobileControls::kButtons, controls().mode());
    click(paths::kSettings);
    click(paths::kGyro);
    ASSERT_EQ(MobileControls::kTilt, controls().mode());
    // Choosing a control closed the settings panel, so it has to be opened again for the quality
    // button.
    click(paths::kSettings);
    click(paths::kMediumQuality);
    ASSERT_EQ(3, world().quality().level());

    c.start_again();
    step();  // the level's first frame
    ASSERT_EQ(c.level, world().scenes().active_index());
    EXPECT_TRUE(shown(paths::kObjectivePanel));
    EXPECT_EQ(MobileControls::kTilt, controls().mode());
    // The mode survives because it is stored, here as 2 for tilt. The quality is back at 1
    // although 3 was chosen just before.
    EXPECT_EQ(2, world().preferences().get_int("Control"));
    EXPECT_EQ(1, world().quality().level());
  }
}

}  // namespace
}  // namespace e2e
