/*
 * Handles how a level ends, pauses or is left, together with the buttons of those panels.
 * Completion, failure and pause show their panel at once and leave stopping the time to ShowAds(),
 * 0.1 s later. The settings buttons share settings_choice(), which restarts time and returns to
 * the main panel. Scene changes go either straight to a level or through the loading scene, which
 * reads static fields set beforehand.
 */
#include "ads/admob_script.hpp"
#include "ads/qm_globals.hpp"
#include "game/level/general.hpp"
#include "game/level/level_texts.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game/scenes/build_list.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace game {

// DeliveryTrigger calls this on each physics step of a stay, so it must bear repetition: the
// settings are simply written again, and adsShown lets only one ShowAds() act.
void General::Mission_Complete() {
  const std::string& level = world().scenes().active_name();
  // Completing "01" stores 1 under "Level02"; "10" has no key, so nothing is stored.
  if (const char* key = unlock_key(level)) world().preferences().set_int(key, 1);
  set_active(GameCompletePanel, true, "GameCompletePanel");
  // The last level has no next one: its next-level button stays visible but cannot be pressed.
  // A missing panel has been reported already.
  if (engine::SceneObject* panel = GameCompletePanel.get(); panel && level == "10") {
    engine::SceneObject* next = panel->child(1);
    engine::Button* button = next ? next->get<engine::Button>() : nullptr;
    if (missing_.need_ptr(button, "GameCompletePanel next-level button"))
      button->interactable = false;
  }
  set_active(MainPanel, false, "MainPanel");
  _Complete = true;  // stops the countdown
  invoke("ShowAds", 0.1f, &General::ShowAds);
}

void General::Mission_Failed() {
  set_canvas_mode(engine::Canvas::RenderMode::ScreenSpaceCamera);
  set_active(GameOverPanel, true, "GameOverPanel");
  set_active(MainPanel, false, "MainPanel");
  invoke("ShowAds", 0.1f, &General::ShowAds);
}

void General::ShowAds() {
  // Several calls may be pending; the first one stops time and shows the ad, and the rest return
  // here.
  if (adsShown) return;
  adsShown = true;
  world().time().set_time_scale(0);
  ads::AdmobScript::s_ShowInterstitial(0.5f);
}

void General::PauseButton() {
  set_active(PausePanel, true, "PausePanel");
  set_active(MainPanel, false, "MainPanel");
  invoke("ShowAds", 0.1f, &General::ShowAds);
}

void General::ContinueButton() {
  world().time().set_time_scale(1);
  set_active(PausePanel, false, "PausePanel");
  set_active(MainPanel, true, "MainPanel");
  // Lets the next pause or ending stop time again; left true, ShowAds() would return early.
  adsShown = false;
}

void General::SettingsButton() {
  ads::AdmobScript::s_ShowInterstitial(0.5f);
  // Stops time directly, without ShowAds(), so adsShown is not touched.
  world().time().set_time_scale(0);
  set_active(SettingsPanel, true, "SettingsPanel");
  set_active(MainPanel, false, "MainPanel");
}

// Time restarts before the action, and the panel closes after it. The template is defined ahead of
// the handlers below that instantiate it.
template <class Action>
void General::settings_choice(Action&& action) {
  world().time().set_time_scale(1);
  action();
  set_active(SettingsPanel, false, "SettingsPanel");
  set_active(MainPanel, true, "MainPanel");
}

void General::KeypadControlButton() {
  settings_choice([this] {
    // The stored value serves first_frame() of later levels; the call after it changes the current
    // one.
    world().preferences().set_int("Control", 1);
    apply_control_mode(1);
  });
}

void General::GyroControlButton() {
  settings_choice([this] {
    world().preferences().set_int("Control", 2);
    apply_control_mode(2);
  });
}

void General::SteeringControlButton() {
  settings_choice([this] {
    world().preferences().set_int("Control", 3);
    apply_control_mode(3);
  });
}

void General::LowQualityButon() {
  // The level is not stored, and first_frame() sets 1 again when a level starts.
  settings_choice([this] { world().quality().set_level(1); });
}

void General::MediumQualityButon() {
  settings_choice([this] { world().quality().set_level(3); });
}

void General::HighQualityButon() {
  settings_choice([this] { world().quality().set_level(5); });
}

void General::CloseSettingsButton() {
  settings_choice([] {});
}

void General::RestartButton() {
  world().scenes().load(world().scenes().active_name());
}

void General::NextLevelButton() {
  const int next = world().scenes().active_index() + 1;
  if (!is_level_index(next)) {
    // From the last level the next index is the loading scene, with a stale level to load.
    engine::Log::info("next level: there is no level after this one");
    return;
  }
  world().scenes().load(next);
}

void General::HomeButton() {
  // Both statics are set before the load because Loading reads them in the next scene: hideAd
  // skips its interstitial, LevelToLoad picks the destination.
  Loading::hideAd = true;
  MainMenuScript::LevelToLoad = 0;
  world().scenes().load(kLoadingSceneIndex);
}

void General::YesButton() {
  world().application().quit();
}

void General::NoButton() {
  set_active(MainPanel, true, "MainPanel");
}

void General::SwitchCamera() {
  engine::SceneObject* main = MainCamera.get();
  // The camera's own state decides, so no separate toggle flag has to be kept in step.
  if (main && main->active_in_scene()) {
    set_active(MainCamera, false, "MainCamera");
    set_active(SecondryCamera, true, "SecondryCamera");
  } else {
    set_active(MainCamera, true, "MainCamera");
    set_active(SecondryCamera, false, "SecondryCamera");
  }
}

void General::OnGetMoreGames(std::string_view /*gameLink*/) {
  ads::QmGlobals::MoreGame();
}

}  // namespace game
