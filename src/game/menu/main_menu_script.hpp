#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/missing_refs.hpp"

namespace game {

// The main menu: its opening state, the level locks, and its buttons.
class MainMenuScript : public engine::Behaviour {
 public:
  engine::ObjectRef MainMenuPanel;
  engine::ObjectRef LevelsPanel;
  engine::ObjectRef QuitPanel;
  // Entry k covers the button of level k + 2.
  std::vector<engine::ObjectRef> LevelLock;
  // The build index that the loading scene loads next: 1 to 10 for a level, 0 for the menu.
  static std::int32_t LevelToLoad;

  void first_frame() override;

  void PlayButton();
  void BackFromLevelsPanel();
  void RateUsButton();
  void MoreButton();
  void PrivacyPolicyButton() {}
  void QuitButton();
  void YesButton();
  void NoButton();
  void ShareButton() {}
  void SelectLevelOneButton() { select_level(1); }
  void SelectLevelTwoButton() { select_level(2); }
  void SelectLevelThreeButton() { select_level(3); }
  void SelectLevelFourButton() { select_level(4); }
  void SelectLevelFiveButton() { select_level(5); }
  void SelectLevelSixButton() { select_level(6); }
  void SelectLevelSevenButton() { select_level(7); }
  void SelectLevelEightButton() { select_level(8); }
  void SelectLevelNineButton() { select_level(9); }
  void SelectLevelTenButton() { select_level(10); }
  void OnGetMoreGames(std::string_view gameLink);

  static void reset_statics() { LevelToLoad = 0; }

 private:
  void AdAtStart();
  // Level 1 is always open; level n only while its key holds exactly 1, read afresh.
  void select_level(int level);
  void set_active(const engine::ObjectRef& ref, bool active, std::string_view field);

  engine::MissingRefs missing_{"MainMenuScript"};
};

}  // namespace game
