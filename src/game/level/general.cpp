/*
 * Brings a level to its starting state and holds the helpers that the other General methods share.
 * wake() registers the controller in Instance and looks up the canvas and the mobile controls,
 * which first_frame() then uses. The level waits behind the objective panel until
 * CloseObjectiveButton() sets letsGo, the flag that every_frame() needs before it counts down.
 */
#include "game/level/general.hpp"

#include "game/level/level_texts.hpp"
#include "platform/engine/world.hpp"

namespace game {

engine::Handle<General> General::Instance;
bool General::_Complete = false;
bool General::_Over = false;

void General::reset_statics() {
  Instance.reset();
  _Complete = false;
  _Over = false;
}

void General::wake() {
  General* current = Instance.get();
  // Only a different, living controller blocks registration; one already destroyed is replaced.
  if (current && current != this && !current->destroyed()) {
    // A second controller in one scene: it removes itself at the end of the frame, but still
    // makes its look-ups below.
    world().destroy(object());
  } else {
    Instance = *this;
  }
  GameCanvas = world().find_with_tag("GameCanvas");
  engine::SceneObject* ui = world().find("UI");
  dvcMobileButtons = ui ? ui->get<vehicle::MobileControls>() : nullptr;
}

void General::first_frame() {
  set_active(control, false, "control");
  adsShown = false;
  world().quality().set_level(1);
  apply_control_mode(world().preferences().get_int("Control"));
  world().time().set_time_scale(1);
  // Statics keep their values across scene loads; a _Complete left true by the last level would
  // hold this countdown still.
  _Complete = false;
  _Over = false;
  // Undoes the ScreenSpaceCamera mode that Mission_Failed() sets.
  set_canvas_mode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
  set_active(ObjectivePanel, true, "ObjectivePanel");
  set_active(MainPanel, false, "MainPanel");
  set_active(PausePanel, false, "PausePanel");
  set_active(GameCompletePanel, false, "GameCompletePanel");
  set_active(GameOverPanel, false, "GameOverPanel");
  set_active(SettingsPanel, false, "SettingsPanel");
  letsGo = false;
  failed_ = false;
  set_active(MainCamera, true, "MainCamera");
  set_active(SecondryCamera, false, "SecondryCamera");
  // A scene without an objective gives nullptr, and the text stays as the scene has it.
  if (const char* text = objective_text(world().scenes().active_name())) {
    if (auto* t = missing_.need(ObjectiveText, "ObjectiveText")) t->text = text;
  }
}

void General::CloseObjectiveButton() {
  world().time().set_time_scale(1);
  set_active(control, true, "control");
  letsGo = true;
  set_active(ObjectivePanel, false, "ObjectivePanel");
  set_active(MainPanel, true, "MainPanel");
}

void General::set_active(const engine::ObjectRef& ref, bool active, std::string_view field) {
  // A reference that need() cannot resolve is skipped, so the remaining set-up still runs.
  if (engine::SceneObject* o = missing_.need(ref, field)) o->set_active(active);
}

void General::set_canvas_mode(engine::Canvas::RenderMode mode) {
  engine::SceneObject* canvas_object = missing_.need(GameCanvas, "GameCanvas");
  if (!canvas_object) return;
  // The second label tells a canvas object lacking its Canvas component from an absent object.
  if (auto* canvas = missing_.need_ptr(canvas_object->get<engine::Canvas>(), "GameCanvas canvas")) {
    canvas->render_mode = mode;
  }
}

void General::apply_control_mode(int stored) {
  // Stored 1, 2, 3 select the package's modes 0, 1, 2; anything else leaves its mode alone.
  if (stored < 1 || stored > 3) return;
  if (auto* controls = missing_.need(dvcMobileButtons, "dvcMobileButtons")) {
    controls->select_mode(stored - 1);
  }
}

}  // namespace game
