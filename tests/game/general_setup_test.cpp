/*
 * Checks the state the level controller gives a freshly built level, how play begins from there,
 * and how the controller copes with a reference that the scene leaves out. `start_level` builds
 * the scene and runs its first frame; `load_level` stops before that frame, for what must be seen
 * earlier. Preferences, quality, time scale and the controller's static members outlive a scene
 * load, so tests put unusual values there first and then look at what the new level made of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/level/general.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

using engine::Canvas;

class LevelSetUp : public LevelFixture {};

TEST_F(LevelSetUp, OpensOnTheObjectivePanelWithEverythingElseHidden) {
  // The scene leaves every panel showing and the second view on; the set-up sorts them out.
  world.time().set_time_scale(0);
  LevelScene& s = start_level(3);

  EXPECT_TRUE(s.objective_panel->active_self());
  for (auto* hidden : {s.main_panel, s.pause_panel, s.complete_panel, s.over_panel,
                       s.settings_panel, s.control, s.second_camera}) {
    EXPECT_FALSE(hidden->active_self()) << hidden->name();
  }
  EXPECT_TRUE(s.main_camera->active_self());
  EXPECT_EQ(Canvas::RenderMode::ScreenSpaceOverlay, s.canvas_mode());
  // Time was stopped before the load, so the 1 has to come from the set-up; otherwise a level
  // started from a paused one would stand still.
  EXPECT_EQ(1.0f, world.time().time_scale());
  EXPECT_FALSE(general().lets_go());
  EXPECT_FALSE(General::_Complete);
  EXPECT_FALSE(General::_Over);
  EXPECT_EQ(s.controller->get<General>(), General::Instance.get());
}

TEST_F(LevelSetUp, ShowsTheObjectiveOfTheLevelItIsNamedAfter) {
  struct Case {
    int index;
    const char* text;
  };
  // The scene's name decides: the fixture calls its levels "01" to "10", and "Bonus" at index 12
  // matches none of them, so its text must stay as the editor set it.
  const Case cases[] = {
      {1,
       "TAKE YOUR TRACTOR TO ATTACH THE TROLLEY, FOLLOW THE PATH WITH THE HELP OF THESE "
       "CHECKPOINTS."},
      {4, "TAKE THE WHEAT TO THE HARVESTER AND UNLOAD."},
      {10, "BRING SOME FERTILIZERS FROM STORE."},
      {kBonusLevelIndex, kEditorObjective},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.text, start_level(c.index).objective_text->text);
  }
}

TEST_F(LevelSetUp, AppliesTheStoredControlModeAndLeavesAnyOtherValueAlone) {
  struct Case {
    bool stored;
    int value;
    int mode;
  };
  // The scene's controls start in steering-wheel mode, so an untouched mode shows.
  const Case cases[] = {{true, 1, vehicle::MobileControls::kButtons},
                        {true, 2, vehicle::MobileControls::kTilt},
                        {true, 3, vehicle::MobileControls::kSteeringWheel},
                        {false, 0, vehicle::MobileControls::kSteeringWheel},
                        {true, 0, vehicle::MobileControls::kSteeringWheel},
                        {true, 4, vehicle::MobileControls::kSteeringWheel},
                        {true, -1, vehicle::MobileControls::kSteeringWheel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", value " << c.value);
    // Preferences survive a level load, so without this the case with nothing stored would read
    // the value of the case before it.
    world.preferences().delete_all();
    if (c.stored) world.preferences().set_int("Control", c.value);
    LevelSetup setup;
    // Runs during the scene build, before the controller's set-up, so whatever mode the set-up
    // applies comes after this one.
    setup.extra = [this](engine::World&) {
      scene().controls->select_mode(vehicle::MobileControls::kSteeringWheel);
    };
    // The final mode cannot tell a value that was never passed on from one that the controls
    // refused, so the log is checked as well.
    engine::LogCapture log;
    EXPECT_EQ(c.mode, start_level(1, setup).controls->mode());
    EXPECT_EQ(0, log.count("no control mode")) << "an invalid mode reached the controls";
  }
}

TEST_F(LevelSetUp, EveryLevelStartSetsQualityOne) {
  // Starting from 5 makes the 1 the work of the level start. The button below raises it to 5
  // again, to show that a restart also overrides a level chosen during play.
  world.quality().set_level(5);
  start_level(2);
  EXPECT_EQ(1, world.quality().level());

  general().HighQualityButon();
  ASSERT_EQ(5, world.quality().level());
  general().RestartButton();
  step(2);
  EXPECT_EQ(1, world.quality().level());
}

TEST_F(LevelSetUp, ASecondControllerRemovesItselfAfterMakingItsLookUps) {
  General* second = nullptr;
  LevelSetup setup;
  // Created after the scene's own controller, which by then holds the shared instance, so this one
  // is the duplicate.
  setup.extra = [&second](engine::World& w) {
    second = &w.create_object("SecondController").add<General>();
  };
  // Stops before the first frame, while the duplicate still exists and can be inspected. After the
  // `step` below `second` dangles, and the test looks the object up by name instead.
  LevelScene& s = load_level(5, setup);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(s.general, General::Instance.get());
  EXPECT_EQ(s.canvas, second->GameCanvas.get()) << "the duplicate skipped its look-ups";
  EXPECT_TRUE(second->object().destroying());

  step();
  EXPECT_EQ(nullptr, world.find("SecondController"));
  EXPECT_EQ(s.general, General::Instance.get());
  EXPECT_TRUE(s.objective_panel->active_self());
}

TEST_F(LevelSetUp, AReloadedLevelReplacesTheStaleInstance) {
  start_level(6);
  // Sets the static flag, which does not go away with the scene. The new controller has to clear
  // it and also take over `Instance`, which still refers to the old one.
  general().Mission_Complete();
  ASSERT_TRUE(General::_Complete);

  general().RestartButton();
  step(2);
  // The reload ran the fixture's build again, so `scene()` already describes the new level here.
  EXPECT_EQ(scene().general, General::Instance.get());
  EXPECT_FALSE(General::_Complete) << "the new level starts with the flag of the old one";
}

TEST_F(LevelSetUp, NothingCountsBeforeTheObjectivePanelIsClosed) {
  LevelScene& s = start_level(7, timed(30));
  // Two seconds of frames. A countdown that was running would be down to about 28, and the check
  // of game time rules out that it stood still only because time did.
  step(120);
  ASSERT_GT(world.time().time(), 1.5f) << "game time should run meanwhile";
  EXPECT_EQ(30.0f, general().Timer);
  EXPECT_EQ(kEditorTimerText, s.timer_text->text);

  // Goes through the real button rather than `play`, so the wiring of the click is covered too.
  world.click("GameCanvas/ObjectivePanel/Close");
  step();
  EXPECT_TRUE(general().lets_go());
  EXPECT_FALSE(s.objective_panel->active_self());
  EXPECT_TRUE(s.main_panel->active_self());
  EXPECT_TRUE(s.control->active_self());
  EXPECT_LT(general().Timer, 30.0f);
  // One frame leaves about 29.98 s, which the text rounds back up to 30.
  EXPECT_EQ("Timer 0 : 30", s.timer_text->text);
}

// A scene without one of the references: one log line about it, and the rest of the level still
// works. Each effect names the reference it needs and is not expected when that one is left out.
TEST_F(LevelSetUp, AMissingReferenceSkipsOnlyWhatNeedsItAndIsReportedOnce) {
  struct Effect {
    const char* needs;
    const char* what;
    std::function<bool(const LevelScene&)> holds;
  };
  using S = const LevelScene&;
  const std::vector<Effect> at_start = {
      {"ObjectivePanel", "objective panel shown",
       [](S s) { return s.objective_panel->active_self(); }},
      {"MainPanel", "main panel hidden", [](S s) { return !s.main_panel->active_self(); }},
      {"GameOverPanel", "game-over panel hidden", [](S s) { return !s.over_panel->active_self(); }},
      {"control", "controls hidden", [](S s) { return !s.control->active_self(); }},
      {"SecondryCamera", "second view off", [](S s) { return !s.second_camera->active_self(); }},
      {"MainCamera", "main view on", [](S s) { return s.main_camera->active_self(); }},
      {"ObjectiveText", "objective text",
       [](S s) { return s.objective_text->text != kEditorObjective; }},
      {"dvcMobileButtons", "stored mode applied",
       [](S s) { return s.controls->mode() == vehicle::MobileControls::kTilt; }},
  };
  // The fixture's limit is 90 s; after one frame about 89.98 is left, which is shown as 1 : 30.
  const std::vector<Effect> in_play = {
      {"ObjectivePanel", "objective panel hidden",
       [](S s) { return !s.objective_panel->active_self(); }},
      {"MainPanel", "main panel shown", [](S s) { return s.main_panel->active_self(); }},
      {"control", "controls shown", [](S s) { return s.control->active_self(); }},
      {"TimerText", "countdown shown", [](S s) { return s.timer_text->text == "Timer 1 : 30"; }},
      {"arrow", "arrow turned",
       [](S s) { return engine::angle(s.arrow->rotation(), engine::Quat::identity()) > 1; }},
  };
  // Both end panels are expected because completion and failure are called one after the other.
  // The canvas ends in camera mode because failing switches it there.
  const std::vector<Effect> at_end = {
      {"GameCompletePanel", "complete panel shown",
       [](S s) { return s.complete_panel->active_self(); }},
      {"GameCompletePanel", "next level locked",
       [](S s) { return !s.next_level->get<engine::Button>()->interactable; }},
      {"GameOverPanel", "game-over panel shown", [](S s) { return s.over_panel->active_self(); }},
      {"MainPanel", "main panel hidden", [](S s) { return !s.main_panel->active_self(); }},
      {"GameCanvas", "canvas in camera mode",
       [](S s) { return s.canvas_mode() == Canvas::RenderMode::ScreenSpaceCamera; }},
  };
  auto check = [](const std::vector<Effect>& effects, const LevelScene& s,
                  const std::string& drop) {
    for (const Effect& e : effects) {
      // The skip has to come before `holds` is called: without "dvcMobileButtons" the fixture
      // creates no controls, and the effect would go through a null pointer. The canvas mode needs
      // both the tagged object and its canvas, so leaving out either one excuses it.
      if (drop == e.needs ||
          (drop == "GameCanvas canvas" && std::string(e.needs) == "GameCanvas")) {
        continue;
      }
      EXPECT_TRUE(e.holds(s)) << e.what;
    }
  };

  // The empty name is the control round, in which every effect must hold and nothing may be logged
  // as missing. The others must match the names the fixture tests for; a misspelt one would leave
  // nothing out and fail the count of log lines below.
  const char* fields[] = {"",
                          "GameCanvas",
                          "GameCanvas canvas",
                          "ObjectivePanel",
                          "ObjectiveText",
                          "MainPanel",
                          "PausePanel",
                          "GameCompletePanel",
                          "GameOverPanel",
                          "SettingsPanel",
                          "MainCamera",
                          "SecondryCamera",
                          "TimerText",
                          "arrow",
                          "control",
                          "dvcMobileButtons"};
  for (const std::string drop : fields) {
    SCOPED_TRACE("left out: " + (drop.empty() ? std::string("nothing") : drop));
    // Mode 2 is tilt, so the effect on the stored mode has something definite to look for.
    world.preferences().set_int("Control", 2);
    world.time().set_time_scale(1);
    // Opened before the scene is built, so that reports made during the set-up are counted too.
    engine::LogCapture log;
    // Level "10" takes the most references: its completion also locks the next-level button.
    LevelScene& s = start_level(10, without(drop));
    check(at_start, s, drop);

    play();
    step();
    check(in_play, s, drop);

    // These calls use the references again and again, which is what puts "reported once" to the
    // test. No frame passes between them, so no ad step can come due until the `step` that
    // follows.
    general().PauseButton();
    general().ContinueButton();
    general().SettingsButton();
    general().KeypadControlButton();
    // Pressed twice, so that the second press undoes the first.
    general().SwitchCamera();
    general().SwitchCamera();
    general().NoButton();
    general().Mission_Complete();
    general().Mission_Failed();
    step(10);
    check(at_end, s, drop);
    EXPECT_EQ(2, log.count(kInterstitial)) << "the settings panel and the ad step ask once each";
    EXPECT_EQ(0.0f, world.time().time_scale());
    // The total rules out reports about other references, and the exact text below makes sure that
    // the one line names the right field.
    EXPECT_EQ(drop.empty() ? 0 : 1, log.count(kMissing));
    if (!drop.empty()) {
      EXPECT_EQ(1, log.count("General: " + drop + " " + kMissing));
    }
  }
}

}  // namespace
}  // namespace game::test
