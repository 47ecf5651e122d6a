/*
 * Builds store links from two changeable strings and passes them to the current world's
 * application, or logs a warning when there is no world.
 */
#include "ads/qm_globals.hpp"

#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace ads {
namespace {

constexpr const char* kBundleId = "com.quillmoor.farmtransport";
// Appended to the link unchanged, so it must already be URL-encoded; the plus stands for a space.
constexpr const char* kDeveloperAccount = "Quillmoor+Games";

void open(const std::string& url) {
  if (engine::World* world = engine::World::current()) {
    world->application().open_url(url);
  } else {
    engine::Log::warning("no engine to open " + url);
  }
}

}  // namespace

std::string QmGlobals::BundleId = kBundleId;
std::string QmGlobals::DeveloperAccount = kDeveloperAccount;

void QmGlobals::RateGame() {
  open("market://details?id=" + BundleId);
}

void QmGlobals::MoreGame() {
  open("market://developer?id=" + DeveloperAccount);
}

void QmGlobals::reset_statics() {
  BundleId = kBundleId;
  DeveloperAccount = kDeveloperAccount;
}

}  // namespace ads
