#pragma once

#include <string>
#include <string_view>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/missing_refs.hpp"

namespace game {

// The loading scene between the menu and the levels: an interstitial request unless told not to,
// a wait of Timer seconds of game time, then the scene held in MainMenuScript::LevelToLoad.
class Loading : public engine::Behaviour {
 public:
  float Timer = 0;
  // When true the next arrival requests no interstitial.
  static bool hideAd;

  void first_frame() override;
  // Opens the game link with the referrer suffix appended.
  void OnGetMoreGames(std::string_view gameLink);

  static void reset_statics() { hideAd = false; }

 private:
  void LoadScene();

  engine::MissingRefs missing_{"Loading"};
};

// The loading scene's second behaviour: it does nothing.
class LoadingScript : public engine::Behaviour {};

// Whether a link may be handed to the desktop's opener: only market, https and http links.
bool is_openable_link(std::string_view url);

}  // namespace game
