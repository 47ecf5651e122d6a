#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/world.hpp"

namespace app {

// Watches the game after every frame and reports what a player would notice: a scene loaded,
// a panel shown or hidden, the objective, a checkpoint reached, the countdown's text.
// Each line starts with the game time.
class Reporter {
 public:
  using Sink = std::function<void(const std::string&)>;
  explicit Reporter(Sink sink) : sink_(std::move(sink)) {}

  void observe(const engine::World& world);

 private:
  struct Watched {
    engine::ObjectRef panel;
    std::string name;
    bool shown = false;
  };
  void scene_loaded(const engine::World& world);
  void say(const engine::World& world, const std::string& what);
  void report_open_levels(const engine::World& world);

  Sink sink_;
  int load_count_ = -1;
  std::vector<Watched> panels_;
  std::string objective_;
  std::string countdown_;
  int checkpoint_ = 0;
  bool menu_pending_ = false;
};

}  // namespace app
