/*
 * Passes from one scene to the next through a timed wait. first_frame() shows an interstitial
 * unless hideAd is set, then schedules LoadScene(), which loads the index left in
 * MainMenuScript::LevelToLoad.
 */
#include "game/menu/loading.hpp"

#include <cctype>

#include "ads/ads_manager.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game/scenes/build_list.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace game {

bool Loading::hideAd = false;

void Loading::first_frame() {
  if (!hideAd) {
    if (auto* facade = missing_.need(ads::Ads_Manager::Instance, "Ads_Manager instance")) {
      facade->ShowAdmob_Interstitial();
    }
  }
  // A level left through HomeButton() may have stopped time in ShowAds().
  world().time().set_time_scale(1);
  invoke("LoadScene", Timer, &Loading::LoadScene);
}

void Loading::LoadScene() {
  // The request to skip the ad holds for one pass only.
  hideAd = false;
  const int index = MainMenuScript::LevelToLoad;
  if (index != kMenuSceneIndex && !is_level_index(index)) {
    engine::Log::warning("loading: no level with build index " + std::to_string(index) +
                         "; going to the menu");
    world().scenes().load(kMenuSceneIndex);
    return;
  }
  world().scenes().load(index);
}

void Loading::OnGetMoreGames(std::string_view gameLink) {
  const std::string url = std::string(gameLink) + "&referrer=utm_source=Field_Runner";
  if (!is_openable_link(url)) {
    engine::Log::warning("loading: not opening a link that is not a market, https or http link");
    return;
  }
  world().application().open_url(url);
}

bool is_openable_link(std::string_view url) {
  const auto colon = url.find(':');
  // Without a colon there is no scheme, so the link is refused.
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    // tolower() needs an unsigned char value, as a negative char is undefined; "HTTPS" becomes
    // "https" and matches.
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return scheme == "market" || scheme == "https" || scheme == "http";
}

}  // namespace game
