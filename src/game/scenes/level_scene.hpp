#pragma once

#include "game/scenes/level_design.hpp"
#include "platform/engine/world.hpp"

namespace game {

// Builds a level scene from its design: controller, game canvas with its six panels, controls,
// tractor (and trailer), cameras, arrow, checkpoint route and goal zone, and the farm map.
void build_level_scene(engine::World& world, const LevelDesign& design);

}  // namespace game
