#include <cmath>

#include "game/scenes/level_design.hpp"

namespace game {

const std::vector<LevelDesign>& level_designs() {
  // Routes keep turns gentle enough for a tractor; time limits leave at least half as much
  // again as the drive takes at a steady pace (see docs/scenes.md).
  static const std::vector<LevelDesign> designs{
      {"01",
       GoalKind::Trolley,
       false,
       {0, 0, 0},
       0,
       {{0, 0, 40}, {30, 0, 70}, {70, 0, 75}},
       {100, 0, 55},
       90,
       {{"Farmhouse", {-20, 0, 10}}, {"Barn", {15, 0, -15}}, {"TrolleyShed", {108, 0, 62}}}},
      {"02",
       GoalKind::Logs,
       false,
       {0, 0, 0},
       90,
       {{40, 0, 0}, {80, 0, 30}, {80, 0, 80}, {45, 0, 110}},
       {0, 0, 120},
       110,
       {{"LogYard", {-10, 0, -10}},
        {"Forest", {60, 0, -25}},
        {"CarpenterWorkshop", {-12, 0, 130}}}},
      {"03",
       GoalKind::LoadSacks,
       true,
       {0, 0, 0},
       0,
       {{0, 0, 50}, {-40, 0, 80}, {-80, 0, 65}},
       {-100, 0, 25},
       110,
       {{"Farmhouse", {15, 0, -10}}, {"WheatField", {-30, 0, 30}}, {"Granary", {-115, 0, 20}}}},
      {"04",
       GoalKind::UnloadSacks,
       true,
       {0, 0, 0},
       45,
       {{30, 0, 30}, {60, 0, 70}, {60, 0, 120}, {25, 0, 150}},
       {-20, 0, 160},
       130,
       {{"Granary", {-15, 0, -10}}, {"Orchard", {90, 0, 90}}, {"Harvester", {-35, 0, 168}}}},
      {"05",
       GoalKind::OilDrums,
       false,
       {0, 0, 0},
       0,
       {{0, 0, 60}, {50, 0, 90}, {100, 0, 90}, {140, 0, 60}, {160, 0, 20}},
       {160, 0, -20},
       150,
       {{"FuelDepot", {-15, 0, 0}}, {"Pond", {75, 0, 50}}, {"Destination", {172, 0, -30}}}},
      {"06",
       GoalKind::Logs,
       false,
       {0, 0, 0},
       -30,
       {{-30, 0, 40}, {-30, 0, 90}, {10, 0, 120}},
       {50, 0, 130},
       100,
       {{"Farmhouse", {15, 0, -10}},
        {"Sawmill", {-55, 0, 65}},
        {"CarpenterWorkshop", {62, 0, 140}}}},
      {"07",
       GoalKind::Logs,
       false,
       {0, 0, 0},
       45,
       {{40, 0, 40}, {40, 0, 100}, {0, 0, 140}, {-40, 0, 140}, {-70, 0, 110}},
       {-80, 0, 70},
       150,
       {{"CarpenterWorkshop", {-15, 0, -10}}, {"Meadow", {0, 0, 90}}, {"Farm", {-95, 0, 65}}}},
      {"08",
       GoalKind::Logs,
       false,
       {0, 0, 0},
       0,
       {{0, 0, 40}, {40, 0, 60}, {80, 0, 40}},
       {110, 0, 10},
       100,
       {{"WoodPile", {-15, 0, 5}}, {"Windmill", {45, 0, 90}}, {"CarpenterWorkshop", {122, 0, 0}}}},
      {"09",
       GoalKind::OilDrums,
       false,
       {0, 0, 0},
       0,
       {{0, 0, 70}, {-50, 0, 100}, {-100, 0, 100}, {-130, 0, 60}, {-130, 0, 10}},
       {-100, 0, -20},
       160,
       {{"FuelDepot", {15, 0, 0}}, {"CornField", {-60, 0, 50}}, {"Harvester", {-90, 0, -32}}}},
      {"10",
       GoalKind::LoadSacks,
       true,
       {0, 0, 0},
       20,
       {{20, 0, 50}, {70, 0, 70}, {120, 0, 50}},
       {150, 0, 15},
       110,
       {{"Farmhouse", {-15, 0, -5}}, {"Greenhouse", {70, 0, 100}}, {"Store", {165, 0, 5}}}},
  };
  return designs;
}

float route_length(const LevelDesign& design) {
  float length = 0;
  engine::Vec3 at = design.start;
  for (const auto& p : design.checkpoints) {
    length += engine::distance(at, p);
    at = p;
  }
  return length + engine::distance(at, design.goal_position);
}

const char* goal_behaviour_name(GoalKind goal) {
  switch (goal) {
    case GoalKind::Trolley:
      return "TrolleyScript";
    case GoalKind::Logs:
      return "FinalColliderScript";
    case GoalKind::OilDrums:
      return "OilDrumFinalColliderScript";
    case GoalKind::LoadSacks:
      return "SandBagFinalCollider";
    case GoalKind::UnloadSacks:
      return "SandBagUnloadFinalScript";
  }
  return "?";
}

}  // namespace game
