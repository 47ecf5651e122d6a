/*
 * Holds the fixed data of the ten levels and two helpers that read a design. The scene list makes
 * one scene per entry in this order, and the level builder turns an entry into objects. The table
 * is built on the first call and shared by reference from then on, so callers may keep references
 * to its entries.
 */
#include <cmath>

#include "game/scenes/level_design.hpp"

namespace game {

// The entry at position i becomes build index i + 1, so moving an entry changes which level a menu
// button opens. The two sack kinds need trailer set to true, as levels 03, 04 and 10 have it,
// because their load hangs from the trailer. Designated initialisers must keep the order in which
// LevelDesign declares its fields.
const std::vector<LevelDesign>& level_designs() {
  // Routes keep their turns gentle enough for a tractor; each time limit is about twice what the
  // drive takes at the autopilot's steady pace (docs/scenes.md has the figures).
  static const std::vector<LevelDesign> designs{
      {.name = "01",
       .goal = GoalKind::Trolley,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = 0,
       .checkpoints = {{0, 0, 40}, {30, 0, 70}, {70, 0, 75}},
       .goal_position = {100, 0, 55},
       .time_limit = 45,
       .props = {{"Farmhouse", {-20, 0, 10}},
                 {"Barn", {15, 0, -15}},
                 {"TrolleyShed", {108, 0, 62}}}},
      {.name = "02",
       .goal = GoalKind::Logs,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = 90,
       .checkpoints = {{40, 0, 0}, {80, 0, 30}, {80, 0, 80}, {45, 0, 110}},
       .goal_position = {0, 0, 120},
       .time_limit = 60,
       .props = {{"LogYard", {-10, 0, -10}},
                 {"Forest", {60, 0, -25}},
                 {"CarpenterWorkshop", {-12, 0, 130}}}},
      {.name = "03",
       .goal = GoalKind::LoadSacks,
       .trailer = true,
       .start = {0, 0, 0},
       .start_heading = 0,
       .checkpoints = {{0, 0, 50}, {-40, 0, 80}, {-80, 0, 65}},
       .goal_position = {-100, 0, 25},
       .time_limit = 50,
       .props = {{"Farmhouse", {15, 0, -10}},
                 {"WheatField", {-30, 0, 30}},
                 {"Granary", {-115, 0, 20}}}},
      {.name = "04",
       .goal = GoalKind::UnloadSacks,
       .trailer = true,
       .start = {0, 0, 0},
       .start_heading = 45,
       .checkpoints = {{30, 0, 30}, {60, 0, 70}, {60, 0, 120}, {25, 0, 150}},
       .goal_position = {-20, 0, 160},
       .time_limit = 60,
       .props = {{"Granary", {-15, 0, -10}},
                 {"Orchard", {90, 0, 90}},
                 {"Harvester", {-35, 0, 168}}}},
      {.name = "05",
       .goal = GoalKind::OilDrums,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = 0,
       .checkpoints = {{0, 0, 60}, {50, 0, 90}, {100, 0, 90}, {140, 0, 60}, {160, 0, 20}},
       .goal_position = {160, 0, -20},
       .time_limit = 80,
       .props = {{"FuelDepot", {-15, 0, 0}},
                 {"Pond", {75, 0, 50}},
                 {"Destination", {172, 0, -30}}}},
      {.name = "06",
       .goal = GoalKind::Logs,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = -30,
       .checkpoints = {{-30, 0, 40}, {-30, 0, 90}, {10, 0, 120}},
       .goal_position = {50, 0, 130},
       .time_limit = 50,
       .props = {{"Farmhouse", {15, 0, -10}},
                 {"Sawmill", {-55, 0, 65}},
                 {"CarpenterWorkshop", {62, 0, 140}}}},
      {.name = "07",
       .goal = GoalKind::Logs,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = 45,
       .checkpoints = {{40, 0, 40}, {40, 0, 100}, {0, 0, 140}, {-40, 0, 140}, {-70, 0, 110}},
       .goal_position = {-80, 0, 70},
       .time_limit = 80,
       .props = {{"CarpenterWorkshop", {-15, 0, -10}},
                 {"Meadow", {0, 0, 90}},
                 {"Farm", {-95, 0, 65}}}},
      {.name = "08",
       .goal = GoalKind::Logs,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = 0,
       .checkpoints = {{0, 0, 40}, {40, 0, 60}, {80, 0, 40}},
       .goal_position = {110, 0, 10},
       .time_limit = 45,
       .props = {{"WoodPile", {-15, 0, 5}},
                 {"Windmill", {45, 0, 90}},
                 {"CarpenterWorkshop", {122, 0, 0}}}},
      {.name = "09",
       .goal = GoalKind::OilDrums,
       .trailer = false,
       .start = {0, 0, 0},
       .start_heading = 0,
       .checkpoints = {{0, 0, 70}, {-50, 0, 100}, {-100, 0, 100}, {-130, 0, 60}, {-130, 0, 10}},
       .goal_position = {-100, 0, -20},
       .time_limit = 85,
       .props = {{"FuelDepot", {15, 0, 0}},
                 {"CornField", {-60, 0, 50}},
                 {"Harvester", {-90, 0, -32}}}},
      {.name = "10",
       .goal = GoalKind::LoadSacks,
       .trailer = true,
       .start = {0, 0, 0},
       .start_heading = 20,
       .checkpoints = {{20, 0, 50}, {70, 0, 70}, {120, 0, 50}},
       .goal_position = {150, 0, 15},
       .time_limit = 55,
       .props = {{"Farmhouse", {-15, 0, -5}},
                 {"Greenhouse", {70, 0, 100}},
                 {"Store", {165, 0, 5}}}},
  };
  // Static storage keeps the table alive after the return; the scene list's lambdas rely on that
  // when they build a level later.
  return designs;
}

// Adds up straight legs, with the goal as the last one. Level 01 gives 40 + 42.4 + 40.3 + 36.1,
// about 158.8 metres, which its 45 seconds allow at an average of about 3.5 metres per second.
// Turns are not rounded, so this is the length of the polyline and not of the path driven.
float route_length(const LevelDesign& design) {
  float length = 0;
  engine::Vec3 at = design.start;
  for (const auto& p : design.checkpoints) {
    length += engine::distance(at, p);
    // The next leg starts where this one ended; after the loop, at is the last checkpoint, or the
    // start when there are none.
    at = p;
  }
  return length + engine::distance(at, design.goal_position);
}

// The names are those of the classes that build_goal adds for the same kinds, so a change to one
// switch needs the same change in the other.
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
  // Reached only by a value outside the named kinds. With no default label in the switch, a
  // compiler that checks enum switches can point out a kind without a case.
  return "?";
}

}  // namespace game
