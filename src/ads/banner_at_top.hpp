#pragma once

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"

namespace ads {

// The game's own banner. For now the singleton and the operation the menu calls.
class BannerAtTop : public engine::Behaviour {
 public:
  static engine::Handle<BannerAtTop> Instance;

  void wake() override;

  void ShowAdPanel() {}
  void HideAdPanel() {}
  void BannerAd() {}

  static void reset_statics() { Instance.reset(); }
};

}  // namespace ads
