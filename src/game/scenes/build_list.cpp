/*
 * Lists the scenes in build order, where a position is the scene index: the menu at 0, ten designs
 * at 1 to 10, loading at 11.
 */
#include "game/scenes/build_list.hpp"

#include "game/scenes/level_design.hpp"
#include "game/scenes/level_scene.hpp"
#include "game/scenes/menu_scene.hpp"

namespace game {

std::vector<engine::SceneEntry> build_list() {
  std::vector<engine::SceneEntry> list;
  list.push_back({"MainMenu", build_menu_scene});
  for (const LevelDesign& design : level_designs()) {
    // The lambda keeps a reference to the design, which stays valid because level_designs returns
    // a function-local static.
    list.push_back({design.name, [&design](engine::World& w) { build_level_scene(w, design); }});
  }
  list.push_back({"Loading", build_loading_scene});
  return list;
}

}  // namespace game
