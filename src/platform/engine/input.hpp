#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/math.hpp"

namespace engine {

// Keyboard, pointer and tilt. Whoever drives the game (the platform runner, the autopilot, a test)
// feeds it; game code reads it. Keys are named "space", "up", "down", "left", "right", "escape"
// and "a".."z", or coded 32, 273, 274, 276, 275, 27 and 97..122.
class Input {
 public:
  static constexpr int kPointerButtons = 3;

  // The key goes down at the start of the next frame. Unknown keys are ignored, logged once each.
  void press_key(std::string_view name);
  void press_key(int code);
  // Pixels from the bottom left of the screen; z is unused.
  void set_pointer(Vec3 screen_position) { pointer_ = screen_position; }
  // Buttons 0 (primary) to kPointerButtons - 1; others are ignored.
  void set_pointer_button(int button, bool held);
  // The device's acceleration; zero where there is no sensor.
  void set_tilt(Vec3 acceleration) { tilt_ = acceleration; }

  // True only during the frame in which the key went down.
  bool key_down(std::string_view name) const;
  bool key_down(int code) const { return down_.count(code) > 0; }
  Vec3 pointer_position() const { return pointer_; }
  // Whether the button is held now.
  bool pointer_button(int button) const;
  Vec3 tilt() const { return tilt_; }

  // Called by the engine as each frame starts: the keys pressed since the last call are down
  // for this frame, and last frame's are not any more.
  void begin_frame();

  // The code of a key name, or -1 when there is no such key.
  static int key_code(std::string_view name);

 private:
  static bool valid_button(int button) { return button >= 0 && button < kPointerButtons; }
  void warn_unknown_once(const std::string& key);

  std::set<int> pending_;
  std::set<int> down_;
  std::set<std::string> warned_;
  Vec3 pointer_;
  std::array<bool, kPointerButtons> buttons_{};
  Vec3 tilt_;
};

}  // namespace engine
