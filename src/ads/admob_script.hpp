#pragma once

#include "platform/engine/behaviour.hpp"

namespace ads {

// The ad mediation singleton. For now only its static entry point for interstitials exists;
// it records the request in the log.
class AdmobScript : public engine::Behaviour {
 public:
  // Asks for an interstitial `time` seconds of real time from now. Returns at once.
  static void s_ShowInterstitial(float time);
};

}  // namespace ads
