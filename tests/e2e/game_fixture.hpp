#pragma once

// Plays the game's real scenes in a world made the way the runner makes it, with a preference
// file of its own in a fresh temporary folder and the engine's log captured.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "app/autopilot.hpp"
#include "app/options.hpp"
#include "app/runner.hpp"
#include "game/level/general.hpp"
#include "game/scenes/build_list.hpp"
#include "game/scenes/scene_paths.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/preferences.hpp"
#include "platform/engine/ui.hpp"
#include "platform/engine/world.hpp"
#include "platform/vehicle/mobile_controls.hpp"
#include "support/temp_dir.hpp"

namespace e2e {

namespace fs = std::filesystem;
namespace paths = game::paths;

inline constexpr double kFrame = 1.0 / 60;
inline constexpr const char* kInterstitial = "interstitial requested in 0.50 s";
// More than any level's time limit: bounds every wait for a level to end.
inline constexpr int kLevelFrames = 100 * 60;

inline std::string two_digits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}
// The preference key that opens level n in the menu.
inline std::string level_key(int n) {
  return "Level" + two_digits(n);
}
inline std::string level_button(int n) {
  return paths::kLevelButtonPrefix + two_digits(n);
}
inline std::string lock_of(int n) {
  return level_button(n) + "/Lock";
}

inline std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void write_file(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

using TempFolder = test_support::TempDir;

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    app::reset_game_statics();
    options.prefs = prefs_file().string();
  }
  ~GameTest() override {
    world_.reset();
    app::reset_game_statics();
  }

  fs::path prefs_file() const { return folder_.path() / "preferences.dat"; }
  const fs::path& folder() const { return folder_.path(); }

  // Writes the preference file before the game starts.
  void store_ints(std::initializer_list<std::pair<const char*, int>> values) {
    engine::Preferences store(prefs_file());
    for (const auto& [key, value] : values)
      store.set_int(key, value);
  }

  // A new world as the runner makes it (the one before goes first), with the scene of this build
  // index built: its behaviours have woken, no frame has run.
  engine::World& start(int index) {
    world_.reset();
    app::reset_game_statics();
    world_ = app::make_game_world(options);
    EXPECT_TRUE(world_->load_first_scene(index));
    return *world_;
  }
  // The level after its first frame: the objective panel is up.
  void start_level(int level) {
    start(level);
    step();
  }
  // The level with its objective panel closed: the countdown runs.
  void start_play(int level) {
    start_level(level);
    click(paths::kCloseObjective);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      world_->step(kFrame);
  }
  // Steps until `done` holds, at most `max_frames` frames; whether it held.
  template <class Done>
  bool step_until(Done&& done, int max_frames = kLevelFrames) {
    for (int i = 0; i < max_frames && !done(); ++i)
      world_->step(kFrame);
    return done();
  }
  // Clicks the button at `path` and runs the frame that delivers the click.
  void click(const std::string& path) {
    std::string why;
    EXPECT_TRUE(world_->can_click(path, &why)) << path << ": " << why;
    world_->click(path);
    step();
  }

  // Lets the autopilot drive the current level for this many frames (or until it ends).
  void drive(int frames) {
    app::Autopilot pilot({.single_level = world_->scenes().active_index()});
    for (int i = 0; i < frames && !pilot.done(); ++i) {
      pilot.act(*world_);
      world_->step(kFrame);
    }
  }
  // Lets the autopilot play the current level until its complete panel is up.
  ::testing::AssertionResult play_to_completion() {
    const int level = world_->scenes().active_index();
    app::Autopilot pilot({.single_level = level});
    for (int i = 0; i < kLevelFrames && !pilot.done(); ++i) {
      pilot.act(*world_);
      world_->step(kFrame);
    }
    if (pilot.succeeded()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "level " << two_digits(level) << ": "
           << (pilot.done() ? pilot.failure() : "still going after the longest time limit");
  }

  engine::World& world() { return *world_; }
  bool shown(const std::string& path) const { return world_->find_path(path) != nullptr; }
  // An object at "Root/Child/..." whether or not it and its parents are active (the root must be).
  engine::SceneObject* object_at(const std::string& path) const {
    const auto slash = path.find('/');
    engine::SceneObject* root = world_->find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->find_child(path.substr(slash + 1));
  }
  float time_scale() const { return world_->time().time_scale(); }
  float game_time() const { return world_->time().time(); }
  int interstitials() const { return log.count(kInterstitial); }

  game::General& general() {
    game::General* g = game::General::Instance.get();
    EXPECT_NE(nullptr, g) << "no level controller";
    return *g;
  }
  vehicle::MobileControls& controls() {
    engine::SceneObject* ui = world_->find("UI");
    vehicle::MobileControls* c = ui ? ui->get<vehicle::MobileControls>() : nullptr;
    EXPECT_NE(nullptr, c) << "no mobile controls";
    return *c;
  }
  engine::SceneObject& tractor() {
    engine::SceneObject* t = world_->find_with_tag("Player");
    EXPECT_NE(nullptr, t) << "no tractor";
    return *t;
  }
  // The countdown's text on the main panel, shown or not.
  std::string countdown() const {
    engine::SceneObject* timer = object_at(paths::kTimerText);
    return timer ? timer->get<engine::Text>()->text : "(no timer text)";
  }
  engine::Canvas::RenderMode canvas_mode() const {
    return object_at(paths::kGameCanvas)->get<engine::Canvas>()->render_mode;
  }

  engine::LogCapture log;  // made first, so that it hears the world from start to end
  app::Options options;

 private:
  TempFolder folder_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace e2e
