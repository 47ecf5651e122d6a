#pragma once

#include <string>
#include <string_view>

namespace game {

// The objective shown on a level's objective panel, or nullptr for a scene that is not a level.
const char* objective_text(std::string_view level_name);

// The preference key that completing the level unlocks ("Level02" for "01"), or nullptr for the
// last level and for any other name.
const char* unlock_key(std::string_view level_name);

// The scene name of level n (1 to 10): "01" ... "10".
std::string level_name(int level);

// The preference key of level n (2 to 10): "Level02" ... "Level10".
std::string level_key(int level);

// The countdown's text: "Timer {minutes} : {seconds, two digits}", seconds rounded half away
// from zero.
std::string countdown_text(float minutes, float seconds);

}  // namespace game
