/*
 * Writes an interstitial request to the log as one line, cut to fit a fixed buffer.
 */
#include "ads/admob_script.hpp"

#include <cstdio>

#include "platform/engine/log.hpp"

namespace ads {

void AdmobScript::s_ShowInterstitial(float time) {
  char line[64];
  std::snprintf(line, sizeof line, "interstitial requested in %.2f s", static_cast<double>(time));
  engine::Log::info(line);
}

}  // namespace ads
