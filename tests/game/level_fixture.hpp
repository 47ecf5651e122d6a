#pragma once

// A small level scene with every reference the level controller needs, in a build list laid out
// like the game's (0 menu, 1-10 levels "01".."10", 11 loading), plus a level "Bonus" at 12 that is
// not one of the ten. A test can leave one reference out and add objects of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/banner_at_top.hpp"
#include "ads/qm_globals.hpp"
#include "game/level/checkpoints_script.hpp"
#include "game/level/general.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/main_menu_script.hpp"
#include "platform/engine/camera.hpp"
#include "platform/engine/collider.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/ui.hpp"
#include "platform/engine/world.hpp"
#include "platform/vehicle/mobile_controls.hpp"

namespace game::test {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr int kBonusLevelIndex = 12;
inline constexpr const char* kEditorObjective = "objective set in the editor";
inline constexpr const char* kEditorTimerText = "timer set in the editor";
inline constexpr const char* kInterstitial = "interstitial requested in 0.50 s";
inline constexpr const char* kMissing = "is missing";

// Handles of an earlier test's world would resolve to this world's objects: clear them all.
// The preference key that unlocks level n, spelled out here as the stored files have it.
inline std::string key_of_level(int n) {
  char key[16];
  std::snprintf(key, sizeof key, "Level%02d", n);
  return key;
}

inline void reset_all_statics() {
  General::reset_statics();
  MainMenuScript::reset_statics();
  Loading::reset_statics();
  ads::Ads_Manager::reset_statics();
  ads::BannerAtTop::reset_statics();
  ads::QmGlobals::reset_statics();
}

inline int count_of(const std::vector<std::string_view>& names, std::string_view name) {
  int n = 0;
  for (auto s : names)
    n += s == name;
  return n;
}

struct LevelSetup {
  float timer = 90;
  // One reference of General that the scene leaves out, by field name; "GameCanvas canvas" keeps
  // the tagged object but gives it no canvas.
  std::string drop;
  // Checkpoint positions; the first is active, the others wait.
  std::vector<engine::Vec3> checkpoints = {{0, 0, 20}, {20, 0, 20}, {20, 0, 40}};
  // Runs at the end of the scene build, for a test's own objects.
  std::function<void(engine::World&)> extra;
};

inline LevelSetup timed(float timer) {
  LevelSetup s;
  s.timer = timer;
  return s;
}
inline LevelSetup without(std::string field) {
  LevelSetup s;
  s.drop = std::move(field);
  return s;
}

// What the last build of a level scene made. Valid until the next scene load.
struct LevelScene {
  General* general = nullptr;
  engine::SceneObject* controller = nullptr;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* objective_panel = nullptr;
  engine::Text* objective_text = nullptr;
  engine::SceneObject* main_panel = nullptr;
  engine::Text* timer_text = nullptr;
  engine::SceneObject* pause_panel = nullptr;
  engine::SceneObject* complete_panel = nullptr;
  engine::SceneObject* next_level = nullptr;  // child 1 of the complete panel
  engine::SceneObject* over_panel = nullptr;
  engine::SceneObject* settings_panel = nullptr;
  engine::SceneObject* main_camera = nullptr;
  engine::SceneObject* second_camera = nullptr;
  engine::SceneObject* control = nullptr;
  engine::SceneObject* arrow = nullptr;
  vehicle::MobileControls* controls = nullptr;
  std::vector<engine::SceneObject*> checkpoints;
  engine::SceneObject* tractor = nullptr;
  engine::SceneObject* trailer = nullptr;

  engine::Canvas::RenderMode canvas_mode() const {
    return canvas->get<engine::Canvas>()->render_mode;
  }
};

// Far from every zone of the fixture.
inline constexpr engine::Vec3 kParked{-500, 0, -500};

inline engine::SceneObject& mover(engine::World& w, const char* name, const char* tag) {
  auto& o = w.create_object(name);
  o.set_tag(tag);
  o.add<engine::Body>();
  o.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {2, 2, 2}, .trigger = false});
  o.set_position(kParked);
  return o;
}

class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture() {
    reset_all_statics();
    std::vector<engine::SceneEntry> list;
    list.push_back({"Menu", [](engine::World& w) { w.create_object("MenuMarker"); }});
    for (int i = 1; i <= 10; ++i) {
      const std::string name = (i < 10 ? "0" : "") + std::to_string(i);
      list.push_back({name, [this](engine::World& w) { build_level(w); }});
    }
    list.push_back({"Loading", [](engine::World& w) { w.create_object("LoadingMarker"); }});
    list.push_back({"Bonus", [this](engine::World& w) { build_level(w); }});
    world.scenes().set_build_list(std::move(list));
  }
  ~LevelFixture() override { reset_all_statics(); }

  // Builds the level at `index`; its behaviours have woken, none has had its first frame.
  LevelScene& load_level(int index, LevelSetup setup = {}) {
    setup_ = std::move(setup);
    EXPECT_TRUE(world.load_first_scene(index));
    return scene_;
  }
  // Builds the level and runs its first frame: the objective panel is up.
  LevelScene& start_level(int index, LevelSetup setup = {}) {
    load_level(index, std::move(setup));
    step();
    return scene_;
  }
  // Closes the objective panel: play starts.
  void play() { scene_.general->CloseObjectiveButton(); }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      world.step(kFrame);
  }
  // Enough frames for at least one physics step.
  void physics_step() { step(2); }

  General& general() { return *scene_.general; }
  LevelScene& scene() { return scene_; }
  int pending_ads() { return count_of(world.scheduler().pending_invocation_names(), "ShowAds"); }

  engine::World world;

 private:
  bool keep(const char* field) const { return setup_.drop != field; }

  engine::SceneObject& panel(engine::World& w, const char* name) {
    return w.create_object(name, scene_.canvas);
  }
  engine::SceneObject& button(engine::World& w, engine::SceneObject& parent, const char* name,
                              void (General::*op)()) {
    auto& o = w.create_object(name, &parent);
    o.add<engine::Button>().on_click(*scene_.general, op);
    return o;
  }

  void build_level(engine::World& w) {
    scene_ = LevelScene{};
    scene_.controller = &w.create_object("LevelController");
    General& g = scene_.controller->add<General>();
    scene_.general = &g;
    g.Timer = setup_.timer;

    scene_.canvas = &w.create_object("GameCanvas");
    if (keep("GameCanvas")) scene_.canvas->set_tag("GameCanvas");
    if (setup_.drop != "GameCanvas canvas") scene_.canvas->add<engine::Canvas>();

    scene_.objective_panel = &panel(w, "ObjectivePanel");
    scene_.objective_text =
        &w.create_object("Text", scene_.objective_panel).add<engine::Text>(kEditorObjective);
    button(w, *scene_.objective_panel, "Close", &General::CloseObjectiveButton);

    scene_.main_panel = &panel(w, "MainPanel");
    scene_.timer_text =
        &w.create_object("Timer", scene_.main_panel).add<engine::Text>(kEditorTimerText);
    button(w, *scene_.main_panel, "Pause", &General::PauseButton);
    button(w, *scene_.main_panel, "Settings", &General::SettingsButton);
    button(w, *scene_.main_panel, "Camera", &General::SwitchCamera);

    scene_.pause_panel = &panel(w, "PausePanel");
    button(w, *scene_.pause_panel, "Continue", &General::ContinueButton);
    button(w, *scene_.pause_panel, "Home", &General::HomeButton);

    scene_.complete_panel = &panel(w, "GameCompletePanel");
    button(w, *scene_.complete_panel, "Home", &General::HomeButton);
    scene_.next_level = &button(w, *scene_.complete_panel, "Next", &General::NextLevelButton);

    scene_.over_panel = &panel(w, "GameOverPanel");
    button(w, *scene_.over_panel, "Restart", &General::RestartButton);

    scene_.settings_panel = &panel(w, "SettingsPanel");
    button(w, *scene_.settings_panel, "Keypad", &General::KeypadControlButton);
    button(w, *scene_.settings_panel, "Close", &General::CloseSettingsButton);

    scene_.main_camera = &w.create_object("MainCamera");
    scene_.main_camera->add<engine::Camera>();
    scene_.second_camera = &w.create_object("SecondryCamera");
    scene_.second_camera->add<engine::Camera>();
    scene_.control = &w.create_object("Controls");
    scene_.arrow = &w.create_object("Arrow");
    scene_.arrow->set_position({0, 2, 0});

    if (keep("dvcMobileButtons")) {
      scene_.controls = &w.create_object("UI").add<vehicle::MobileControls>();
    }

    for (std::size_t i = 0; i < setup_.checkpoints.size(); ++i) {
      auto& cp = w.create_object("CheckPoint" + std::to_string(i));
      cp.set_position(setup_.checkpoints[i]);
      cp.add<engine::BoxCollider>(engine::BoxDef{.center = {}, .size = {4, 4, 4}, .trigger = true});
      cp.add<CheckPointsScript>();
      cp.set_active(i == 0);
      scene_.checkpoints.push_back(&cp);
      g.checkPoints.push_back(cp);
    }
    scene_.tractor = &mover(w, "Tractor", "Player");
    scene_.trailer = &mover(w, "Trailer", "Trailer");

    if (keep("ObjectivePanel")) g.ObjectivePanel = *scene_.objective_panel;
    if (keep("ObjectiveText")) g.ObjectiveText = *scene_.objective_text;
    if (keep("MainPanel")) g.MainPanel = *scene_.main_panel;
    if (keep("PausePanel")) g.PausePanel = *scene_.pause_panel;
    if (keep("GameCompletePanel")) g.GameCompletePanel = *scene_.complete_panel;
    if (keep("GameOverPanel")) g.GameOverPanel = *scene_.over_panel;
    if (keep("SettingsPanel")) g.SettingsPanel = *scene_.settings_panel;
    if (keep("MainCamera")) g.MainCamera = *scene_.main_camera;
    if (keep("SecondryCamera")) g.SecondryCamera = *scene_.second_camera;
    if (keep("TimerText")) g.TimerText = *scene_.timer_text;
    if (keep("arrow")) g.arrow = *scene_.arrow;
    if (keep("control")) g.control = *scene_.control;

    if (setup_.extra) setup_.extra(w);
  }

  LevelSetup setup_;
  LevelScene scene_;
};

}  // namespace game::test
