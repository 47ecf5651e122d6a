/*
 * Turns game state into text lines by comparing the world after a frame with what the previous
 * call remembered. observe() drives it: a changed load count rebuilds the panel list and clears
 * the remembered texts, then panels, objective, checkpoint and countdown are compared and their
 * changes go through say() to the sink. A change that is undone between two calls goes unreported.
 */
#include "app/reporter.hpp"

#include <cstdio>

#include "game/level/general.hpp"
#include "game/level/level_texts.hpp"
#include "game/scenes/build_list.hpp"
#include "game/scenes/scene_paths.hpp"
#include "platform/engine/ui.hpp"

namespace app {

void Reporter::say(const engine::World& world, const std::string& what) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%8.2f] ", static_cast<double>(world.time().time()));
  sink_(stamp + what);
}

void Reporter::scene_loaded(const engine::World& world) {
  load_count_ = world.scenes().load_count();
  say(world, "scene loaded: " + world.scenes().active_name());
  // Every panel is a child of a root canvas; watch them all from their state in the new scene.
  panels_.clear();
  objective_.clear();
  countdown_.clear();
  // A new General starts at index 0, so the starting checkpoint gives no line.
  checkpoint_ = 0;
  world.visit_scene_order([&](engine::SceneObject& o) {
    if (!o.parent() && o.get<engine::Canvas>()) {
      for (std::size_t i = 0; i < o.child_count(); ++i) {
        engine::SceneObject* p = o.child(i);
        // Starting from false makes a panel that is already active report as shown in this same
        // observe() call.
        panels_.push_back({engine::ObjectRef(p), p->name(), false});
      }
    }
    return true;
  });
}

void Reporter::report_open_levels(const engine::World& world) {
  // The overlays are beneath the (hidden) level-select panel: look them up with inactive ones.
  const engine::SceneObject* canvas = world.find(game::paths::kMenuCanvas);
  if (!canvas) return;
  std::string open = "01";
  for (int n = 2; n <= 10; ++n) {
    const engine::SceneObject* lock =
        canvas->find_child("LevelsPanel/Level" + game::level_name(n) + "/Lock");
    // active_self() ignores the hidden parent; active_in_scene() would make each lock look open. A
    // lock that is not found leaves its level off the list.
    if (lock && !lock->active_self()) open += " " + game::level_name(n);
  }
  say(world, "levels open: " + open);
}

void Reporter::observe(const engine::World& world) {
  // Served before the load check, so a flag set below waits for the next call, one frame later.
  if (menu_pending_) {
    menu_pending_ = false;
    report_open_levels(world);
  }
  if (load_count_ != world.scenes().load_count()) {
    scene_loaded(world);
    // The menu opens its unlocked levels before its first frame, in the frame to come.
    menu_pending_ = world.scenes().active_index() == game::kMenuSceneIndex;
  }
  for (Watched& w : panels_) {
    const engine::SceneObject* p = w.panel.get();
    const bool shown = p && p->active_in_scene();
    if (shown != w.shown) {
      w.shown = shown;
      say(world, std::string(shown ? "panel shown: " : "panel hidden: ") + w.name);
    }
  }
  const game::General* general = game::General::Instance.get();
  if (!general) return;
  if (const auto* text = general->ObjectiveText.get(); text && text->text != objective_) {
    objective_ = text->text;
    if (!objective_.empty()) say(world, "objective: " + objective_);
  }
  if (general->current_checkpoint_index() != checkpoint_) {
    checkpoint_ = general->current_checkpoint_index();
    // Indices count from 0, so a route of 5 entries ends at 4; an empty route prints 0 instead of
    // wrapping around.
    const auto route = general->checkPoints.size();
    say(world, "checkpoint reached: " + std::to_string(checkpoint_) + " of " +
                   std::to_string(route > 0 ? route - 1 : 0));
  }
  if (const auto* text = general->TimerText.get(); text && text->text != countdown_) {
    // The first text after a load is only remembered; later changes are reported.
    const bool first = countdown_.empty();
    countdown_ = text->text;
    if (!first) say(world, "countdown: " + countdown_);
  }
}

}  // namespace app
