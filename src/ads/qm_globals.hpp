#pragma once

#include <string>

namespace ads {

// The publisher's constants for this app and the two store links.
class QmGlobals {
 public:
  // Build settings.
  static std::string BundleId;          // the app's package identifier in the store
  static std::string DeveloperAccount;  // the publisher's developer account name

  // Opens the game's own page in the store application.
  static void RateGame();
  // Opens the publisher's page in the store application.
  static void MoreGame();

  static void reset_statics();
};

}  // namespace ads
