#pragma once

namespace engine {

// The display the game draws on: its size in pixels and how soon it may dim and sleep.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  // Seconds of inactivity before the display may sleep, or kNeverSleep / kSystemSetting.
  int sleep_timeout() const { return sleep_timeout_; }
  // Anything other than a positive number of seconds or one of the two constants is ignored.
  void set_sleep_timeout(int seconds) {
    if (seconds > 0 || seconds == kNeverSleep || seconds == kSystemSetting) {
      sleep_timeout_ = seconds;
    }
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // A size that is not positive in both directions is ignored: nothing can be drawn on it.
  void set_size(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
  }

 private:
  int sleep_timeout_ = kSystemSetting;
  int width_ = 1920;
  int height_ = 1080;
};

}  // namespace engine
