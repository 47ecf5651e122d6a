#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/missing_refs.hpp"
#include "platform/engine/ui.hpp"
#include "platform/vehicle/mobile_controls.hpp"

namespace game {

// The level controller: one per level scene. It owns the level's panels, the countdown, the
// checkpoint route and the guide arrow, and the objective and failure triggers report to it.
class General : public engine::Behaviour {
 public:
  static engine::Handle<General> Instance;
  engine::ObjectRef GameCanvas;
  // The game's own names, kept although a leading underscore and capital is reserved in C++.
  static bool _Complete;  // NOLINT(bugprone-reserved-identifier)
  static bool _Over;      // NOLINT(bugprone-reserved-identifier)
  engine::ObjectRef ObjectivePanel;
  engine::Handle<engine::Text> ObjectiveText;
  engine::ObjectRef MainPanel;
  engine::ObjectRef PausePanel;
  engine::ObjectRef GameCompletePanel;
  engine::ObjectRef GameOverPanel;
  engine::ObjectRef SettingsPanel;
  engine::ObjectRef MainCamera;
  engine::ObjectRef SecondryCamera;
  float Timer = 0;
  float Seconds = 0;
  float Minutes = 0;
  engine::Handle<engine::Text> TimerText;
  engine::ObjectRef arrow;
  std::vector<engine::ObjectRef> checkPoints;
  engine::ObjectRef control;

  // Engine hooks: set-up, countdown, arrow.
  void wake() override;
  void first_frame() override;
  void every_frame() override;
  void after_frame() override;

  // Called by other behaviours.
  void Mission_Complete();
  void Mission_Failed();
  void EnableNextCheckPoint();
  void LoadNewCheckPoints(const std::vector<engine::ObjectRef>& points);

  // Button handlers.
  void CloseObjectiveButton();
  void SwitchCamera();
  void PauseButton();
  void ContinueButton();
  void RestartButton();
  void NextLevelButton();
  void HomeButton();
  void YesButton();
  void NoButton();
  void KeypadControlButton();
  void GyroControlButton();
  void SteeringControlButton();
  void SettingsButton();
  void CloseSettingsButton();
  void LowQualityButon();
  void MediumQualityButon();
  void HighQualityButon();
  void OnGetMoreGames(std::string_view gameLink);

  // Read-outs for tests and the runner.
  bool lets_go() const { return letsGo; }
  bool ads_shown() const { return adsShown; }
  int current_checkpoint_index() const { return currentCheckPointIndex; }
  engine::ObjectRef current_checkpoint() const;

  static void reset_statics();

 private:
  void ShowAds();
  void set_active(const engine::ObjectRef& ref, bool active, std::string_view field);
  void set_canvas_mode(engine::Canvas::RenderMode mode);
  void apply_control_mode(int stored);
  // Shared pattern of the settings panel's buttons: resume, act, close the panel.
  template <class Action>
  void settings_choice(Action&& action);

  int currentCheckPointIndex = 0;
  engine::Handle<vehicle::MobileControls> dvcMobileButtons;
  bool adsShown = false;
  bool letsGo = false;
  bool failed_ = false;  // the countdown has failed the level; it counts no further
  engine::MissingRefs missing_{"General"};
};

}  // namespace game
