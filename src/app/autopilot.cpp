/*
 * Chooses the next input from what the scene shows, once per call of act(). The scene index leads
 * to the menu or the level branch, and there the visible panels decide between a click, driving
 * and the end of the run. Clicks go through press(), which starts a cooldown shared by both
 * branches, while driving ignores it. Once finish() has run, later calls do nothing.
 */
#include "app/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level/general.hpp"
#include "game/level/level_texts.hpp"
#include "game/scenes/build_list.hpp"
#include "game/scenes/scene_paths.hpp"
#include "platform/vehicle/mobile_controls.hpp"
#include "platform/vehicle/tractor.hpp"

namespace app {
namespace {

constexpr int kClickCooldownFrames = 6;
constexpr float kCruiseSpeed = 8;  // m/s on straight stretches
constexpr float kTurnSpeed = 4;
constexpr float kSharpTurnSpeed = 2.5f;

bool shown(const engine::World& world, const char* path) {
  return world.find_path(path) != nullptr;
}

// Signed angle in degrees from the forward direction to the target, + = to the right.
float heading_error(engine::Vec3 forward, engine::Vec3 to_target) {
  // Neither vector needs unit length, since atan2 uses only the ratio and the signs. Forward (0,
  // 0, 1) and target (1, 0, 1) give cross 1 and dot 1, so +45; a target behind gives more than 90
  // either way.
  const float cross = to_target.x * forward.z - to_target.z * forward.x;
  const float dot = to_target.x * forward.x + to_target.z * forward.z;
  return std::atan2(cross, dot) * engine::kRadToDeg;
}

}  // namespace

// An empty `failure` means success, which is what succeeded() tests.
void Autopilot::finish(std::string failure) {
  done_ = true;
  failure_ = std::move(failure);
}

void Autopilot::press(engine::World& world, const std::string& path) {
  // The cooldown starts only after a real click, so a button that is not ready yet is tried again
  // on the next call.
  if (!world.can_click(path)) return;
  world.click(path);
  cooldown_ = kClickCooldownFrames;
}

void Autopilot::act(engine::World& world) {
  if (done_) return;
  if (counted_load_ != world.scenes().load_count()) {
    counted_load_ = world.scenes().load_count();
    // The count drops to 5 at the end of this same call, so the next click can come six calls
    // later.
    cooldown_ = kClickCooldownFrames;  // let the new scene set itself up
  }
  const int index = world.scenes().active_index();
  if (game::is_level_index(index)) {
    in_level(world, index);  // drives every frame; clicks wait for the cooldown
  } else if (cooldown_ == 0 && index == game::kMenuSceneIndex) {
    in_menu(world);
  }
  if (cooldown_ > 0) --cooldown_;
}

void Autopilot::in_menu(engine::World& world) {
  // Set when the last level was completed, so reaching the menu now ends the run as a success.
  if (campaign_over_) {
    finish({});
    return;
  }
  if (plan_.single_level) {
    finish("the level was left for the menu");
    return;
  }
  if (!shown(world, game::paths::kLevelsPanel)) {
    press(world, game::paths::kPlay);
    return;
  }
  const std::string button = game::paths::kLevelButtonPrefix + game::level_name(next_level_);
  press(world, button);
}

void Autopilot::in_level(engine::World& world, int level) {
  if (shown(world, game::paths::kGameOverPanel)) {
    finish("level " + game::level_name(level) + " was lost");
    return;
  }
  if (shown(world, game::paths::kCompletePanel)) {
    // The panel stays up over several calls while the cooldown runs, so the level must be recorded
    // only once.
    if (std::find(completed_.begin(), completed_.end(), level) == completed_.end()) {
      completed_.push_back(level);
    }
    if (plan_.single_level) {
      finish({});
      return;
    }
    if (cooldown_ > 0) return;
    next_level_ = level + 1;
    if (level == game::kLastLevelIndex) {
      campaign_over_ = true;
      press(world, game::paths::kCompleteHome);
    } else {
      press(world, game::paths::kNextLevel);
    }
    return;
  }
  if (shown(world, game::paths::kObjectivePanel)) {
    if (cooldown_ == 0) press(world, game::paths::kCloseObjective);
    return;
  }
  if (plan_.drive && shown(world, game::paths::kMainPanel)) drive(world);
}

void Autopilot::drive(engine::World& world) {
  game::General* general = game::General::Instance.get();
  engine::SceneObject* tractor_object = world.find_with_tag("Player");
  engine::SceneObject* ui = world.find("UI");
  // Without all three, the controls keep the values of the last call.
  if (!general || !tractor_object || !ui) return;
  auto* tractor = tractor_object->get<vehicle::Tractor>();
  auto* controls = ui->get<vehicle::MobileControls>();
  engine::SceneObject* target = general->current_checkpoint().get();
  if (!tractor || !controls || !target) return;

  const engine::Vec3 to_target = target->position() - tractor_object->position();
  const float error = heading_error(tractor_object->forward(), to_target);
  // Full lock from 25 degrees of error; 10 degrees to the right gives 0.4.
  const float steer = std::clamp(error / 25.0f, -1.0f, 1.0f);
  const float abs_error = std::fabs(error);
  const float wanted =
      abs_error < 30 ? kCruiseSpeed : (abs_error < 90 ? kTurnSpeed : kSharpTurnSpeed);
  const float speed = tractor->speed();
  // The gap between the two limits stops gas and brake from alternating: for a wanted 8 m/s, gas
  // is on below 7.7, brake above 9.5, and the tractor coasts in between.
  controls->set_gas(speed < wanted - 0.3f);
  controls->set_brake(speed > wanted + 1.5f);
  // Steer through whichever control mode the player chose in the settings.
  switch (controls->mode()) {
    case vehicle::MobileControls::kTilt:
      world.input().set_tilt({steer * controls->tilt_for_full_steer, 0, 0});
      break;
    case vehicle::MobileControls::kSteeringWheel:
      controls->set_wheel_angle(steer * controls->max_wheel_angle);
      break;
    default:
      // The buttons are on or off, so errors under 3.75 degrees (0.15 of 25) press neither and the
      // tractor does not weave.
      controls->set_left(steer < -0.15f);
      controls->set_right(steer > 0.15f);
      break;
  }
}

}  // namespace app
