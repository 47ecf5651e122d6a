/*
 * Checks how the level controller turns its remaining time into the text on screen, and when
 * running out of time fails the level. The countdown moves only after `play`, so each test builds
 * a level, starts play and then steps frames of 1/60 s. Completing, failing or opening a panel
 * queues an ad step 0.1 s of game time later, and that step stops time; tests therefore choose
 * their frame counts to look either before or after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level/general.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

class Countdown : public LevelFixture {
 protected:
  // Play has started and game time stands still, so one frame shows `timer` exactly as it is.
  void show(float timer) {
    start_level(1);
    play();
    // Has to follow `start_level`, because the level's set-up puts the time scale back to 1.
    world.time().set_time_scale(0);
    general().Timer = timer;
    step();
  }
};

TEST_F(Countdown, ShowsMinutesAndSecondsWithTheSecondsCappedAt59) {
  struct Case {
    float timer;
    float minutes;
    float seconds;
    const char* text;
    bool fails;
  };
  // Seconds are what whole minutes leave over, capped at 59, and the text rounds them: 125.6 gives
  // 2 minutes and 5.6 seconds, shown as 06. Without the cap 119.7 would leave 59.7 and read 1 :
  // 60. Zero and negative times both show 0 : 00 and fail the level.
  const Case cases[] = {
      {125.6f, 2, 5.6f, "Timer 2 : 06", false}, {119.7f, 1, 59, "Timer 1 : 59", false},
      {60.2f, 1, 0.2f, "Timer 1 : 00", false},  {60, 1, 0, "Timer 1 : 00", false},
      {59.7f, 0, 59, "Timer 0 : 59", false},    {59.6f, 0, 59, "Timer 0 : 59", false},
      {9.5f, 0, 9.5f, "Timer 0 : 10", false},   {0.3f, 0, 0.3f, "Timer 0 : 00", false},
      {0, 0, 0, "Timer 0 : 00", true},          {-4, 0, 0, "Timer 0 : 00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    show(c.timer);
    EXPECT_EQ(c.minutes, general().Minutes);
    EXPECT_NEAR(c.seconds, general().Seconds, 1e-4);
    EXPECT_EQ(c.text, scene().timer_text->text);
    EXPECT_EQ(c.fails, scene().over_panel->active_self());
  }
}

TEST_F(Countdown, ATimeLimitOfZeroFailsOnTheFirstFrameOfPlay) {
  LevelScene& s = start_level(2, timed(0));
  step(30);
  ASSERT_FALSE(s.over_panel->active_self()) << "failed before play started";

  play();
  step();
  EXPECT_TRUE(s.over_panel->active_self());
  EXPECT_FALSE(s.main_panel->active_self());
  EXPECT_EQ(engine::Canvas::RenderMode::ScreenSpaceCamera, s.canvas_mode());
  EXPECT_EQ("Timer 0 : 00", s.timer_text->text);
}

TEST_F(Countdown, ATimedOutLevelFailsOnceAndCountsNoFurther) {
  LevelScene& s = start_level(3, timed(0.02f));
  play();
  // A frame uses about 0.0167 s, so the limit of 0.02 s outlasts the first frame and runs out on
  // the second.
  step(2);
  ASSERT_TRUE(s.over_panel->active_self());
  const float left = general().Timer;
  EXPECT_LE(left, 0.0f);

  // The ad step is 0.1 s away: until then game time runs, and nothing may pile up meanwhile.
  for (int frame = 0; frame < 4; ++frame) {
    step();
    EXPECT_EQ(1, pending_ads()) << "failed again on frame " << frame;
    EXPECT_EQ(left, general().Timer);
  }
  engine::LogCapture log;
  step(30);
  EXPECT_EQ(0.0f, world.time().time_scale());
  EXPECT_EQ(1, log.count(kInterstitial));
  EXPECT_EQ(0, pending_ads());
}

TEST_F(Countdown, ATimeOutRightAfterCompletionShowsNoGameOverPanel) {
  LevelScene& s = start_level(4, timed(0.05f));
  play();
  // One frame leaves about 0.033 of the 0.05 s, so the completion comes first and the limit would
  // pass two frames later.
  step();
  general().Mission_Complete();
  const float left = general().Timer;
  ASSERT_GT(left, 0.0f);

  step(10);  // past both the time limit and the ad step
  EXPECT_TRUE(s.complete_panel->active_self());
  EXPECT_FALSE(s.over_panel->active_self());
  EXPECT_EQ(engine::Canvas::RenderMode::ScreenSpaceOverlay, s.canvas_mode());
  EXPECT_EQ(left, general().Timer);
  EXPECT_EQ(0.0f, world.time().time_scale());
}

TEST_F(Countdown, TheShownTimeStandsStillWhilePausedOrInSettings) {
  struct Case {
    const char* name;
    void (General::*open)();
    void (General::*close)();
  };
  const Case cases[] = {{"pause", &General::PauseButton, &General::ContinueButton},
                        {"settings", &General::SettingsButton, &General::CloseSettingsButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelScene& s = start_level(5, timed(100));
    play();
    step(30);
    (general().*c.open)();
    step(10);  // the pause stops time with its ad step 0.1 s later
    ASSERT_EQ(0.0f, world.time().time_scale());
    // Read only after time has stopped, since the value could still change while the ad step is
    // pending.
    const float left = general().Timer;
    const std::string shown = s.timer_text->text;

    // Two seconds' worth of frames; a countdown that ignored the stopped time would show it
    // clearly.
    step(120);
    EXPECT_EQ(left, general().Timer);
    EXPECT_EQ(shown, s.timer_text->text);

    (general().*c.close)();
    step(2);
    EXPECT_LT(general().Timer, left) << "the countdown did not resume";
  }
}

}  // namespace
}  // namespace game::test
