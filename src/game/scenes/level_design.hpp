#pragma once

#include <array>
#include <vector>

#include "platform/engine/math.hpp"

namespace game {

// Which delivery behaviour a level's goal zone carries.
enum class GoalKind { Trolley, Logs, OilDrums, LoadSacks, UnloadSacks };

struct Prop {
  const char* name;
  engine::Vec3 position;
};

// What makes one level's scene its own: the farm map, the route, the goal and the time limit.
struct LevelDesign {
  const char* name;  // the scene name, "01" to "10"
  GoalKind goal;
  bool trailer;                           // a trailer behind the tractor (the sack levels)
  engine::Vec3 start;                     // the tractor's place
  float start_heading;                    // degrees, 0 faces +Z, 90 faces +X
  std::vector<engine::Vec3> checkpoints;  // 3 to 6, in the order they are reached
  engine::Vec3 goal_position;             // the goal zone: the route's last entry
  float time_limit;                       // seconds
  std::vector<Prop> props;                // the farm map
};

// The ten levels, "01" first.
const std::vector<LevelDesign>& level_designs();

// Length of the route from the start through every checkpoint to the goal, in metres.
float route_length(const LevelDesign& design);

const char* goal_behaviour_name(GoalKind goal);

}  // namespace game
