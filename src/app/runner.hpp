#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/options.hpp"
#include "platform/engine/world.hpp"

namespace app {

// Puts every class static of the game back to its value at program start.
void reset_game_statics();

// A world with the game's build list and preferences, the start scene not yet loaded.
std::unique_ptr<engine::World> make_game_world(const Options& options);

struct RunResult {
  int exit_code = 0;    // 0 when every level played was completed
  std::string summary;  // one line: what was played and why it ended
};

// Runs the game headless at a fixed 1/60 s frame on a simulated clock, driven by the autopilot.
// Event lines and the summary go to `out`.
RunResult run_game(const Options& options, const std::function<void(const std::string&)>& out);

}  // namespace app
