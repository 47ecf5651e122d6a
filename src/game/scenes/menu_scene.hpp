#pragma once

#include "platform/engine/world.hpp"

namespace game {

// Build index 0: the ad layer's singletons, the main panel, level select with its locks, quit.
void build_menu_scene(engine::World& world);
// Build index 11: the loading behaviours and a "LOADING..." text.
void build_loading_scene(engine::World& world);

// How long the loading scene waits, in seconds of game time.
inline constexpr float kLoadingDelay = 2.0f;

}  // namespace game
