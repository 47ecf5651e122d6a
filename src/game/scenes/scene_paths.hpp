/*
 * Names scene objects by their path from the root, one name per level of nesting, so that callers
 * need not repeat the strings. The paths mirror the names given in menu_scene.cpp, level_scene.cpp
 * and loading_scene.cpp, and the compiler checks none of them: renaming or moving an object there
 * means changing its path here. The menu and loading scenes both call their canvas "Canvas", so
 * such a path makes sense only with the right scene loaded.
 */
#pragma once

// Where the buttons and panels of the scenes stand, for the runner, the autopilot and the tests.
namespace game::paths {

// Menu.
inline constexpr const char* kMenuCanvas = "Canvas";
inline constexpr const char* kMainMenuPanel = "Canvas/MainMenuPanel";
inline constexpr const char* kLevelsPanel = "Canvas/LevelsPanel";
// This panel starts hidden; the Quit button of the main panel shows it, and kQuitNo hides it
// again.
inline constexpr const char* kQuitPanel = "Canvas/QuitPanel";
inline constexpr const char* kPlay = "Canvas/MainMenuPanel/Play";
inline constexpr const char* kRate = "Canvas/MainMenuPanel/Rate";
inline constexpr const char* kMore = "Canvas/MainMenuPanel/More";
inline constexpr const char* kQuit = "Canvas/MainMenuPanel/Quit";
inline constexpr const char* kQuitYes = "Canvas/QuitPanel/Yes";
inline constexpr const char* kQuitNo = "Canvas/QuitPanel/No";
inline constexpr const char* kLevelsBack = "Canvas/LevelsPanel/Back";
// "Canvas/LevelsPanel/Level01" ... "Level10"; the lock overlay of level n >= 2 is its child "Lock".
inline constexpr const char* kLevelButtonPrefix = "Canvas/LevelsPanel/Level";

// Level.
inline constexpr const char* kGameCanvas = "GameCanvas";
inline constexpr const char* kObjectivePanel = "GameCanvas/ObjectivePanel";
// The text is created empty, so the path exists before there is any wording to read.
inline constexpr const char* kObjectiveText = "GameCanvas/ObjectivePanel/ObjectiveText";
inline constexpr const char* kCloseObjective = "GameCanvas/ObjectivePanel/Close";
inline constexpr const char* kMainPanel = "GameCanvas/MainPanel";
// Leads to the object that holds the Text component, which starts as "Timer 0 : 00".
inline constexpr const char* kTimerText = "GameCanvas/MainPanel/Timer";
inline constexpr const char* kPause = "GameCanvas/MainPanel/Pause";
inline constexpr const char* kSettings = "GameCanvas/MainPanel/Settings";
inline constexpr const char* kSwitchCamera = "GameCanvas/MainPanel/SwitchCamera";
inline constexpr const char* kPausePanel = "GameCanvas/PausePanel";
inline constexpr const char* kContinue = "GameCanvas/PausePanel/Continue";
// Restart and Home occur in the pause, complete and game over panels. The handlers are the same,
// but the panel in the path decides which button is meant.
inline constexpr const char* kPauseRestart = "GameCanvas/PausePanel/Restart";
inline constexpr const char* kPauseHome = "GameCanvas/PausePanel/Home";
inline constexpr const char* kCompletePanel = "GameCanvas/GameCompletePanel";
inline constexpr const char* kNextLevel = "GameCanvas/GameCompletePanel/NextLevel";
inline constexpr const char* kCompleteRestart = "GameCanvas/GameCompletePanel/Restart";
inline constexpr const char* kCompleteHome = "GameCanvas/GameCompletePanel/Home";
inline constexpr const char* kGameOverPanel = "GameCanvas/GameOverPanel";
inline constexpr const char* kGameOverRestart = "GameCanvas/GameOverPanel/Restart";
inline constexpr const char* kGameOverHome = "GameCanvas/GameOverPanel/Home";
// Beneath it stand three control choices, three quality choices and the Close button, siblings in
// one panel.
inline constexpr const char* kSettingsPanel = "GameCanvas/SettingsPanel";
inline constexpr const char* kKeypad = "GameCanvas/SettingsPanel/Keypad";
inline constexpr const char* kGyro = "GameCanvas/SettingsPanel/Gyro";
inline constexpr const char* kSteering = "GameCanvas/SettingsPanel/Steering";
inline constexpr const char* kLowQuality = "GameCanvas/SettingsPanel/LowQuality";
inline constexpr const char* kMediumQuality = "GameCanvas/SettingsPanel/MediumQuality";
inline constexpr const char* kHighQuality = "GameCanvas/SettingsPanel/HighQuality";
inline constexpr const char* kCloseSettings = "GameCanvas/SettingsPanel/Close";

// Loading.
inline constexpr const char* kLoadingText = "Canvas/LoadingText";

}  // namespace game::paths
