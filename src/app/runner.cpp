/*
 * Plays one whole game in a loop and turns the outcome into an exit code and a summary line.
 * run_game() clears the class statics, builds a world and loads the first scene; then each pass
 * lets the autopilot act, steps the world and has the reporter look at the result. The loop ends
 * when the autopilot is done, the simulated time runs out or the game asks to quit.
 */
#include "app/runner.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "ads/ads_manager.hpp"
#include "ads/banner_at_top.hpp"
#include "ads/qm_globals.hpp"
#include "app/autopilot.hpp"
#include "app/reporter.hpp"
#include "game/level/general.hpp"
#include "game/level/level_texts.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game/scenes/build_list.hpp"
#include "platform/engine/log.hpp"

namespace app {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Levels 1 and 2 give "01 02"; an empty list gives "none".
std::string level_list(const std::vector<int>& levels) {
  std::string s;
  for (int l : levels)
    s += (s.empty() ? "" : " ") + game::level_name(l);
  return s.empty() ? "none" : s;
}

}  // namespace

// Statics outlive a World, so without this a second run in one process would start with the first
// run's values.
void reset_game_statics() {
  game::General::reset_statics();
  game::MainMenuScript::reset_statics();
  game::Loading::reset_statics();
  ads::Ads_Manager::reset_statics();
  ads::BannerAtTop::reset_statics();
  ads::QmGlobals::reset_statics();
}

std::unique_ptr<engine::World> make_game_world(const Options& options) {
  engine::WorldConfig config;
  config.seed = options.seed;
  config.preferences_file = options.prefs.empty() ? engine::Preferences::default_path()
                                                  : std::filesystem::path(options.prefs);
  auto world = std::make_unique<engine::World>(config);
  world->scenes().set_build_list(game::build_list());
  return world;
}

RunResult run_game(const Options& options, const std::function<void(const std::string&)>& out) {
  reset_game_statics();
  auto world = make_game_world(options);
  Autopilot autopilot({.single_level = options.level});
  // quiet drops only these event lines; the summary below calls out directly.
  Reporter reporter([&](const std::string& line) {
    if (!options.quiet) out(line);
  });
  world->load_first_scene(options.level.value_or(game::kMenuSceneIndex));

  const auto started = std::chrono::steady_clock::now();
  double simulated = 0;
  std::string ended;
  while (!autopilot.done()) {
    // Counts frames stepped, not game time, so the limit is still reached while the game's time
    // scale is 0.
    if (simulated >= options.max_seconds) {
      char limit[32];  // as given: 0.5 must not read as 0
      std::snprintf(limit, sizeof limit, "%.10g", options.max_seconds);
      ended = std::string("gave up after ") + limit + " s of simulated time";
      break;
    }
    if (world->application().quit_requested()) {
      ended = "the game was quit";
      break;
    }
    // Acting before the step lets this frame see the input, and observing after it reports the
    // frame's result.
    autopilot.act(*world);
    world->step(kFrame);
    simulated += kFrame;
    reporter.observe(*world);
    if (options.realtime) {
      // The deadline is measured from the start, so one slow frame is caught up later instead of
      // adding to a growing delay.
      std::this_thread::sleep_until(started + std::chrono::duration<double>(simulated));
    }
  }
  world->preferences().flush();

  RunResult result;
  const std::string played = "levels completed: " + level_list(autopilot.completed_levels());
  if (autopilot.succeeded()) {
    result.summary = played + "; every level played was completed";
  } else {
    result.exit_code = 1;
    // ended stays empty when the autopilot itself finished, and then its own failure text gives
    // the reason.
    result.summary = played + "; failed: " + (ended.empty() ? autopilot.failure() : ended);
  }
  out(result.summary);
  return result;
}

}  // namespace app
