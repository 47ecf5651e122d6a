/*
 * Builds a playable level from a LevelDesign. The General controller comes first, since the
 * buttons bind to it and the later steps store their objects in its fields. The order matters: the
 * cameras are set before the goal takes them from the controller, the tractor and trailer exist
 * before loads are hung on them, and the route is complete before the arrow receives it. Names
 * given here also form the paths in scene_paths.hpp.
 */
#include "game/scenes/level_scene.hpp"

#include <string>

#include "game/level/checkpoints_script.hpp"
#include "game/level/delivery_trigger.hpp"
#include "game/level/general.hpp"
#include "game/scenes/scene_kit.hpp"
#include "platform/engine/collider.hpp"
#include "platform/vehicle/mobile_controls.hpp"
#include "platform/vehicle/tractor.hpp"
#include "platform/vehicle/trailer.hpp"

namespace game {
namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr Vec3 kCheckpointSize{8, 4, 8};
// The goal zone is half as wide and deep again as a checkpoint, 12 against 8, at the same height.
constexpr Vec3 kGoalSize{12, 4, 12};

// Plain pointers to objects made through the world, passed on so that the goal's load can be
// attached. The trailer stays null on levels without one.
struct Vehicle {
  SceneObject* tractor = nullptr;
  SceneObject* trailer = nullptr;
};

// Creates the panels under the canvas, hands each to the controller and binds the buttons to its
// methods. Only the objective panel starts active, so a level opens on its objective with the
// other panels hidden.
void build_panels(engine::World& w, SceneObject& canvas, General& g) {
  SceneObject& objective = kit::panel(w, canvas, "ObjectivePanel", true);
  g.ObjectivePanel = objective;
  g.ObjectiveText = kit::text(w, objective, "ObjectiveText", "");
  kit::button(w, objective, "Close", g, &General::CloseObjectiveButton);

  SceneObject& main = kit::panel(w, canvas, "MainPanel", false);
  g.MainPanel = main;
  g.TimerText = kit::text(w, main, "Timer", "Timer 0 : 00");
  kit::button(w, main, "Pause", g, &General::PauseButton);
  kit::button(w, main, "Settings", g, &General::SettingsButton);
  kit::button(w, main, "SwitchCamera", g, &General::SwitchCamera);

  SceneObject& pause = kit::panel(w, canvas, "PausePanel", false);
  g.PausePanel = pause;
  kit::button(w, pause, "Continue", g, &General::ContinueButton);
  kit::button(w, pause, "Restart", g, &General::RestartButton);
  kit::button(w, pause, "Home", g, &General::HomeButton);
  // Quit and Stay share the pause panel with the other buttons; they call YesButton and NoButton
  // directly.
  kit::button(w, pause, "Quit", g, &General::YesButton);
  kit::button(w, pause, "Stay", g, &General::NoButton);
  kit::link_button(w, pause, "MoreGames", g, &General::OnGetMoreGames, "");

  // The next-level button must be the panel's second child.
  SceneObject& complete = kit::panel(w, canvas, "GameCompletePanel", false);
  g.GameCompletePanel = complete;
  // The title is created before the button so that it takes the first child place and NextLevel
  // the second.
  kit::text(w, complete, "Title", "LEVEL COMPLETE");
  kit::button(w, complete, "NextLevel", g, &General::NextLevelButton);
  kit::button(w, complete, "Restart", g, &General::RestartButton);
  kit::button(w, complete, "Home", g, &General::HomeButton);

  SceneObject& over = kit::panel(w, canvas, "GameOverPanel", false);
  g.GameOverPanel = over;
  kit::text(w, over, "Title", "LEVEL FAILED");
  kit::button(w, over, "Restart", g, &General::RestartButton);
  kit::button(w, over, "Home", g, &General::HomeButton);

  SceneObject& settings = kit::panel(w, canvas, "SettingsPanel", false);
  g.SettingsPanel = settings;
  kit::button(w, settings, "Keypad", g, &General::KeypadControlButton);
  kit::button(w, settings, "Gyro", g, &General::GyroControlButton);
  kit::button(w, settings, "Steering", g, &General::SteeringControlButton);
  kit::button(w, settings, "LowQuality", g, &General::LowQualityButon);
  kit::button(w, settings, "MediumQuality", g, &General::MediumQualityButon);
  kit::button(w, settings, "HighQuality", g, &General::HighQualityButon);
  kit::button(w, settings, "Close", g, &General::CloseSettingsButton);

  SceneObject& controls = kit::panel(w, canvas, "Controls", false);  // shown once play starts
  // These four are plain objects without a Button component, so no click handler is bound to them
  // here.
  for (const char* name : {"Gas", "Brake", "Left", "Right"})
    kit::object(w, name, &controls);
  g.control = controls;
}

// Places the tractor at the design's start, turned about the vertical axis by start_heading. Level
// 02 has 90, which faces +X, straight at its first checkpoint {40, 0, 0}.
Vehicle build_vehicle(engine::World& w, const LevelDesign& d, vehicle::MobileControls& controls) {
  Vehicle v;
  SceneObject& tractor = kit::object(w, "Tractor", nullptr, d.start);
  tractor.set_tag("Player");
  tractor.set_local_rotation(engine::Quat::euler(0, d.start_heading, 0));
  tractor.add<engine::Body>();
  tractor.add<engine::BoxCollider>(engine::BoxDef{.center = {0, 1, 0}, .size = {2.2f, 2, 4}});
  auto& drive = tractor.add<vehicle::Tractor>();
  drive.controls = controls;
  v.tractor = &tractor;
  if (d.trailer) {
    SceneObject& trailer = kit::object(w, "Trailer");
    trailer.set_tag("Trailer");
    trailer.add<engine::Body>();
    trailer.add<engine::BoxCollider>(
        engine::BoxDef{.center = {0, 1, 0}, .size = {2.2f, 1.6f, 3.5f}});
    // The hitch takes the tractor's drive component, so the tractor has to be built before the
    // trailer.
    trailer.add<vehicle::Trailer>().hitch_to(drive);
    v.trailer = &trailer;
  }
  return v;
}

// The goal zone with its delivery behaviour, and the before and after objects that it swaps.
SceneObject& build_goal(engine::World& w, SceneObject& route, const LevelDesign& d, Vehicle v,
                        General& g) {
  SceneObject& goal = kit::zone(w, route, "Goal", d.goal_position, kGoalSize);
  // The goal is the route's last entry and starts hidden, like the checkpoints after the first.
  goal.set_active(false);
  // Stands beside the zone, 6 units along both X and Z: for level 01 the goal {100, 0, 55} gives
  // {106, 0, 61}. It has no parent, so hiding the goal zone does not hide it.
  auto at_goal = [&](const char* name, bool active) -> SceneObject& {
    SceneObject& o = kit::object(w, name, nullptr, d.goal_position + Vec3{6, 0, 6});
    o.set_active(active);
    return o;
  };
  // A child of its carrier, so it moves along with it, 1.5 up and 1 back in the carrier's own
  // axes. A null carrier would leave it at the scene's root, near the origin.
  auto carried = [&](SceneObject* carrier, const char* name, bool active) -> SceneObject& {
    SceneObject& o = kit::object(w, name, carrier, {0, 1.5f, -1});
    o.set_active(active);
    return o;
  };
  DeliveryTrigger* trigger = nullptr;
  // The starting states tell the two sorts of job apart. For Trolley and LoadSacks the object at
  // the goal is visible and the carried one hidden; for Logs, OilDrums and UnloadSacks it is the
  // other way round.
  switch (d.goal) {
    case GoalKind::Trolley: {
      auto& t = goal.add<TrolleyScript>();
      t.TrolleyToAttach = at_goal("TrolleyToAttach", true);
      t.TrolleyAttached = carried(v.tractor, "TrolleyAttached", false);
      trigger = &t;
      break;
    }
    case GoalKind::Logs: {
      auto& t = goal.add<FinalColliderScript>();
      t.LogsLoaded = carried(v.tractor, "LogsLoaded", true);
      t.LogsUnLoaded = at_goal("LogsUnLoaded", false);
      trigger = &t;
      break;
    }
    case GoalKind::OilDrums: {
      auto& t = goal.add<OilDrumFinalColliderScript>();
      t.DrumLoaded = carried(v.tractor, "DrumLoaded", true);
      t.DrumToUnLoad = at_goal("DrumToUnLoad", false);
      trigger = &t;
      break;
    }
    case GoalKind::LoadSacks: {
      auto& t = goal.add<SandBagFinalCollider>();
      t.BagsToLoad = at_goal("BagsToLoad", true);
      t.BagsLoaded = carried(v.trailer, "BagsLoaded", false);
      trigger = &t;
      break;
    }
    case GoalKind::UnloadSacks: {
      auto& t = goal.add<SandBagUnloadFinalScript>();
      t.BagsToUnLoad = carried(v.trailer, "BagsToUnLoad", true);
      t.BagsUnLoaded = at_goal("BagsUnLoaded", false);
      trigger = &t;
      break;
    }
  }
  // The pointer is used without a check, so a new GoalKind needs a case above that sets trigger.
  trigger->MainCamera = g.MainCamera;
  trigger->SecondryCamera = g.SecondryCamera;
  return goal;
}

// Fills the controller's checkPoints in driving order. Level 01 has three checkpoints, so entries
// 0 to 2 are those and entry 3 is the goal. The parent object sits at the origin, so the design's
// positions serve unchanged as local ones.
void build_route(engine::World& w, const LevelDesign& d, Vehicle v, General& g) {
  SceneObject& route = kit::object(w, "CheckPoints");
  for (std::size_t i = 0; i < d.checkpoints.size(); ++i) {
    SceneObject& cp = kit::zone(w, route, "CheckPoint" + std::to_string(i + 1), d.checkpoints[i],
                                kCheckpointSize);
    cp.add<CheckPointsScript>();
    cp.set_active(i == 0);  // only the current checkpoint is shown
    g.checkPoints.emplace_back(cp);
  }
  // The route ends in the goal zone, which carries no checkpoint behaviour.
  g.checkPoints.emplace_back(build_goal(w, route, d, v, g));
}

void build_map(engine::World& w, const LevelDesign& d) {
  SceneObject& farm = kit::object(w, "Farm");
  // The ground lies 0.1 below the height of 0 that the designs use for the tractor, route and
  // props.
  kit::prop(w, farm, "Ground", {0, -0.1f, 0});
  for (const Prop& p : d.props)
    kit::prop(w, farm, p.name, p.position);
}

}  // namespace

void build_level_scene(engine::World& w, const LevelDesign& d) {
  SceneObject& controller = kit::object(w, "LevelController");
  auto& g = controller.add<General>();
  g.Timer = d.time_limit;

  // The offset is in world axes, 30 up and 10 towards -Z, whatever the heading; only the rotation
  // follows start_heading.
  SceneObject& main_camera = kit::camera(w, "MainCamera", d.start + Vec3{0, 30, -10},
                                         engine::Quat::euler(70, d.start_heading, 0));
  main_camera.set_tag("MainCamera");
  g.MainCamera = main_camera;
  SceneObject& second = kit::camera(w, "SecondryCamera", d.start + Vec3{20, 12, -20});
  // Starts off, so that the main camera gives the opening view.
  second.set_active(false);
  g.SecondryCamera = second;
  SceneObject& canvas_camera = kit::camera(w, "CanvasCamera", {0, 0, -10});

  SceneObject& canvas = kit::canvas(w, "GameCanvas", "GameCanvas", &canvas_camera);
  build_panels(w, canvas, g);

  SceneObject& ui = kit::object(w, "UI");
  auto& controls = ui.add<vehicle::MobileControls>();

  const Vehicle v = build_vehicle(w, d, controls);
  // A child of the tractor, 3.5 above its origin, so it travels with it.
  SceneObject& arrow = kit::object(w, "Arrow", v.tractor, {0, 3.5f, 0});
  auto& arrow_script = arrow.add<ArrowScript>();
  g.arrow = arrow;

  build_route(w, d, v, g);
  // Has to follow build_route, since the list is empty before that.
  arrow_script.checkPoints = g.checkPoints;
  build_map(w, d);
}

}  // namespace game
