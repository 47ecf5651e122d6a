#include <cmath>

#include "game/level/general.hpp"
#include "game/level/level_texts.hpp"
#include "platform/engine/world.hpp"

namespace game {

void General::every_frame() {
  if (!letsGo) return;
  // A finished level counts no further: completion would otherwise race the clock for the
  // 0.1 s before time stops, and a failed one would fail again on every frame.
  if (_Complete || failed_) return;
  Timer -= world().time().delta_time();
  Minutes = std::floor(Timer / 60.0f);
  Seconds = std::fmin(std::fmod(Timer, 60.0f), 59.0f);
  if (Timer <= 0) {
    failed_ = true;
    Mission_Failed();
    Seconds = 0;
    Minutes = 0;
  }
  if (auto* text = missing_.need(TimerText, "TimerText"))
    text->text = countdown_text(Minutes, Seconds);
}

}  // namespace game
