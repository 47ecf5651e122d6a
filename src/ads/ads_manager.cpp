#include "ads/ads_manager.hpp"

#include "platform/engine/world.hpp"

namespace ads {

engine::Handle<Ads_Manager> Ads_Manager::Instance;

void Ads_Manager::wake() {
  if (!Instance.present()) {
    Instance = *this;
    world().dont_destroy_on_load(object());
    return;
  }
  // A later copy (the first scene loaded again) goes at once and never reaches its first frame.
  world().destroy_immediate(object());
}

void Ads_Manager::first_frame() {
  world().screen().set_sleep_timeout(engine::Screen::kNeverSleep);
}

}  // namespace ads
