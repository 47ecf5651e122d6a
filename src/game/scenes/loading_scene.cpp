/*
 * Builds the loading scene: a camera, a canvas with one text, and an object that carries both
 * loading behaviours, with the wait taken from kLoadingDelay.
 */
#include "game/menu/loading.hpp"
#include "game/scenes/menu_scene.hpp"
#include "game/scenes/scene_kit.hpp"

namespace game {

void build_loading_scene(engine::World& w) {
  engine::SceneObject& camera = kit::camera(w, "MainCamera", {0, 1, -10});
  camera.set_tag("MainCamera");
  engine::SceneObject& canvas = kit::canvas(w, "Canvas", "Untagged", &camera);
  kit::text(w, canvas, "LoadingText", "LOADING...");
  engine::SceneObject& loader = kit::object(w, "Loading");
  loader.add<Loading>().Timer = kLoadingDelay;
  loader.add<LoadingScript>();
}

}  // namespace game
