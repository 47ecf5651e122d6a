#pragma once

namespace engine {

// The engine's clock, advanced once per frame by World::step.
class Time {
 public:
  static constexpr float kMaxFrame = 0.25f;   // a longer real frame is cut to this
  static constexpr float kFixedStep = 0.02f;  // one physics step, in game time
  static constexpr int kMaxStepsPerFrame = 12;

  // Scaled frame time (0 while the time scale is 0; the fixed step inside a physics step).
  float delta_time() const { return in_physics_ ? kFixedStep : delta_; }
  float unscaled_delta_time() const { return unscaled_delta_; }
  // Game time: the sum of scaled frame times.
  float time() const { return static_cast<float>(game_time_); }
  double time_precise() const { return game_time_; }
  // Real time since start-up, unaffected by the time scale.
  float real_time_since_startup() const { return static_cast<float>(real_time_); }
  double real_time_precise() const { return real_time_; }
  float time_scale() const { return scale_; }
  // Takes effect from the next frame; negative values count as 0.
  void set_time_scale(float scale) { scale_ = scale < 0 ? 0 : scale; }
  unsigned long long frame_count() const { return frame_; }

 private:
  friend class World;
  // Frame step 1 of the frame order.
  void advance(double real_delta) {
    if (real_delta < 0) real_delta = 0;
    const double capped = real_delta > kMaxFrame ? kMaxFrame : real_delta;
    unscaled_delta_ = static_cast<float>(capped);
    delta_ = static_cast<float>(capped * scale_);
    game_time_ += delta_;
    real_time_ += real_delta;
    ++frame_;
  }

  float delta_ = 0;
  float unscaled_delta_ = 0;
  float scale_ = 1;
  double game_time_ = 0;
  double real_time_ = 0;
  unsigned long long frame_ = 0;
  bool in_physics_ = false;
};

}  // namespace engine
