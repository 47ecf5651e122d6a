/*
 * Builds the menu scene: the ad singletons, a camera and canvas, the MainMenuScript controller and
 * its three panels. The controller is created before the panels because each button binds to it.
 * Its panel and lock fields are filled here and used later by its own methods.
 */
#include <array>
#include <string>

#include "ads/ads_manager.hpp"
#include "ads/banner_at_top.hpp"
#include "game/level/level_texts.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game/scenes/menu_scene.hpp"
#include "game/scenes/scene_kit.hpp"

namespace game {
namespace {

using Handler = void (MainMenuScript::*)();

// Click handlers take no argument, so each level needs a method of its own. Entry n - 1 belongs to
// level n; a wrong order would make buttons open other levels.
constexpr std::array<Handler, 10> kLevelHandlers{
    &MainMenuScript::SelectLevelOneButton,   &MainMenuScript::SelectLevelTwoButton,
    &MainMenuScript::SelectLevelThreeButton, &MainMenuScript::SelectLevelFourButton,
    &MainMenuScript::SelectLevelFiveButton,  &MainMenuScript::SelectLevelSixButton,
    &MainMenuScript::SelectLevelSevenButton, &MainMenuScript::SelectLevelEightButton,
    &MainMenuScript::SelectLevelNineButton,  &MainMenuScript::SelectLevelTenButton,
};

}  // namespace

void build_menu_scene(engine::World& w) {
  // The first scene holds the ad layer's singletons; they survive every later load.
  kit::object(w, "AdsManager").add<ads::Ads_Manager>();
  kit::object(w, "HouseBanner").add<ads::BannerAtTop>();

  engine::SceneObject& camera = kit::camera(w, "MainCamera", {0, 1, -10});
  camera.set_tag("MainCamera");
  engine::SceneObject& canvas = kit::canvas(w, "Canvas", "Untagged", &camera);
  auto& menu = kit::object(w, "MenuController").add<MainMenuScript>();

  engine::SceneObject& main = kit::panel(w, canvas, "MainMenuPanel", true);
  menu.MainMenuPanel = main;
  kit::button(w, main, "Play", menu, &MainMenuScript::PlayButton);
  kit::button(w, main, "Rate", menu, &MainMenuScript::RateUsButton);
  kit::button(w, main, "More", menu, &MainMenuScript::MoreButton);
  kit::button(w, main, "Privacy", menu, &MainMenuScript::PrivacyPolicyButton);
  kit::button(w, main, "Share", menu, &MainMenuScript::ShareButton);
  kit::button(w, main, "Quit", menu, &MainMenuScript::QuitButton);

  engine::SceneObject& levels = kit::panel(w, canvas, "LevelsPanel", false);
  menu.LevelsPanel = levels;
  // Button names end in level_name(n), which the level button paths in scene_paths.hpp depend on.
  for (int n = 1; n <= 10; ++n) {
    engine::SceneObject& b =
        kit::button(w, levels, "Level" + level_name(n), menu, kLevelHandlers[n - 1]);
    // Starting at level 2 puts the lock of level n in entry n - 2, so level 5 is entry 3, matching
    // the k + 2 in MainMenuScript::first_frame. As a child of the button, the lock is hidden along
    // with the levels panel.
    if (n >= 2) menu.LevelLock.emplace_back(kit::object(w, "Lock", &b));
  }
  kit::button(w, levels, "Back", menu, &MainMenuScript::BackFromLevelsPanel);

  engine::SceneObject& quit = kit::panel(w, canvas, "QuitPanel", false);
  menu.QuitPanel = quit;
  kit::text(w, quit, "Question", "DO YOU WANT TO QUIT?");
  kit::button(w, quit, "Yes", menu, &MainMenuScript::YesButton);
  kit::button(w, quit, "No", menu, &MainMenuScript::NoButton);
}

}  // namespace game
