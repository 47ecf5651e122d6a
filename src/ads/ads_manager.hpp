#pragma once

#include <string_view>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"

namespace ads {

// The ads facade that the menu and the loading scene call by name. It lives for the whole run;
// its show and hide operations have no effect (the ads the player sees come from the mediation).
class Ads_Manager : public engine::Behaviour {
 public:
  static engine::Handle<Ads_Manager> Instance;

  void wake() override;
  void first_frame() override;

  void ShowAdmobBanner() {}
  void HideAdmobBanner() {}
  void ShowAdmob_LargeBanner() {}
  void HideAdmob_LargeBanner() {}
  void ShowAdmob_Interstitial() {}
  void ShowAdmob_ElseReel() {}
  void ShowReel_ElseAdmob() {}
  void ShowReelAd() {}
  void ShowReel_RewardedAd() {}

  static void reset_statics() { Instance.reset(); }
};

}  // namespace ads
