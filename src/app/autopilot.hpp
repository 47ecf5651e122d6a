#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/world.hpp"

namespace app {

// Plays the game as a player would: through the buttons and the driving controls only.
// In the menu it opens level select and starts the next level; in a level it closes the
// objective panel, drives the tractor to the current checkpoint until the goal is reached, and
// goes on to the next level (or home after the last one).
class Autopilot {
 public:
  struct Plan {
    std::optional<int> single_level;  // play this level alone; otherwise 1 to 10 from the menu
    bool drive = true;                // false: close the objective panel, then leave the tractor
  };

  explicit Autopilot(Plan plan) : plan_(plan) {}

  // Looks at the scene and acts: clicks and control inputs for the coming frame.
  void act(engine::World& world);

  bool done() const { return done_; }
  bool succeeded() const { return done_ && failure_.empty(); }
  const std::string& failure() const { return failure_; }
  const std::vector<int>& completed_levels() const { return completed_; }

 private:
  void in_menu(engine::World& world);
  void in_level(engine::World& world, int level);
  void drive(engine::World& world);
  void press(engine::World& world, const std::string& path);
  void finish(std::string failure);

  Plan plan_;
  int next_level_ = 1;
  int cooldown_ = 0;  // frames to wait after a click for the scene to react
  int counted_load_ = -1;
  bool campaign_over_ = false;
  bool done_ = false;
  std::string failure_;
  std::vector<int> completed_;
};

}  // namespace app
