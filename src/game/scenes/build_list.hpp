#pragma once

#include <vector>

#include "platform/engine/scenes.hpp"

namespace game {

inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kFirstLevelIndex = 1;
inline constexpr int kLastLevelIndex = 10;
inline constexpr int kLoadingSceneIndex = 11;

constexpr bool is_level_index(int index) {
  return index >= kFirstLevelIndex && index <= kLastLevelIndex;
}

// The game's twelve scenes: 0 the menu, 1-10 the levels "01" to "10", 11 the loading scene.
std::vector<engine::SceneEntry> build_list();

}  // namespace game
