/*
 * Runs the main menu: sets its opening state, opens and closes panels on button clicks, and starts
 * levels. A level button stores its number in the static LevelToLoad and then loads the loading
 * scene, which takes its target from there. The overlays and the level choice test the same
 * preference keys for 1. A step whose reference is missing is skipped.
 */
#include "game/menu/main_menu_script.hpp"

#include "ads/ads_manager.hpp"
#include "ads/banner_at_top.hpp"
#include "ads/qm_globals.hpp"
#include "game/level/level_texts.hpp"
#include "game/scenes/build_list.hpp"
#include "platform/engine/world.hpp"

namespace game {

std::int32_t MainMenuScript::LevelToLoad = 0;

void MainMenuScript::first_frame() {
  if (auto* banner = missing_.need(ads::BannerAtTop::Instance, "BannerAtTop instance")) {
    banner->HideAdPanel();
  }
  world().time().set_time_scale(1);
  world().screen().set_sleep_timeout(engine::Screen::kNeverSleep);
  set_active(MainMenuPanel, true, "MainMenuPanel");
  set_active(LevelsPanel, false, "LevelsPanel");
  set_active(QuitPanel, false, "QuitPanel");
  invoke("AdAtStart", 0.1f, &MainMenuScript::AdAtStart);
  // Overlays of unlocked levels go; the menu never puts one back. Missing entries are skipped.
  for (int k = 0; k < 9; ++k) {
    // k = 0 reads the key of level 2 and k = 8 that of level 10; level 1 has no overlay.
    if (world().preferences().get_int(level_key(k + 2)) != 1) continue;
    // The list may hold fewer than nine entries, and a larger k would lie past its end too, so the
    // loop can stop.
    if (k >= static_cast<int>(LevelLock.size())) break;
    if (engine::SceneObject* lock = LevelLock[static_cast<std::size_t>(k)].get()) {
      lock->set_active(false);
    }
  }
}

void MainMenuScript::AdAtStart() {
  if (auto* facade = missing_.need(ads::Ads_Manager::Instance, "Ads_Manager instance")) {
    facade->ShowAdmobBanner();
  }
}

void MainMenuScript::PlayButton() {
  set_active(LevelsPanel, true, "LevelsPanel");
}

void MainMenuScript::BackFromLevelsPanel() {
  set_active(LevelsPanel, false, "LevelsPanel");
}

void MainMenuScript::RateUsButton() {
  ads::QmGlobals::RateGame();
}

void MainMenuScript::MoreButton() {
  ads::QmGlobals::MoreGame();
}

void MainMenuScript::QuitButton() {
  set_active(QuitPanel, true, "QuitPanel");
  if (auto* facade = missing_.need(ads::Ads_Manager::Instance, "Ads_Manager instance")) {
    facade->ShowReelAd();
  }
}

void MainMenuScript::YesButton() {
  world().application().quit();
}

void MainMenuScript::NoButton() {
  set_active(QuitPanel, false, "QuitPanel");
}

void MainMenuScript::OnGetMoreGames(std::string_view /*gameLink*/) {
  ads::QmGlobals::MoreGame();
}

void MainMenuScript::select_level(int level) {
  // Level 1 skips the lookup. A locked level returns here, with LevelToLoad unchanged and no scene
  // load.
  if (level > 1 && world().preferences().get_int(level_key(level)) != 1) return;
  // Stored before the load, because a static outlives the menu's objects and carries the choice
  // across scenes.
  LevelToLoad = level;
  world().scenes().load(kLoadingSceneIndex);
}

void MainMenuScript::set_active(const engine::ObjectRef& ref, bool active, std::string_view field) {
  if (engine::SceneObject* o = missing_.need(ref, field)) o->set_active(active);
}

}  // namespace game
