/*
 * Keeps the first banner object across scene loads and destroys a later copy as it wakes.
 */
#include "ads/banner_at_top.hpp"

#include "platform/engine/world.hpp"

namespace ads {

engine::Handle<BannerAtTop> BannerAtTop::Instance;

void BannerAtTop::wake() {
  if (Instance.present()) {
    world().destroy_immediate(object());
    return;
  }
  Instance = *this;
  world().dont_destroy_on_load(object());
}

}  // namespace ads
