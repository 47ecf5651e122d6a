#pragma once

namespace engine {

// The graphics quality level, 0 (lowest) to kCount - 1 (highest).
class Quality {
 public:
  static constexpr int kCount = 6;

  explicit Quality(int level = kCount - 1) { set_level(level); }

  int level() const { return level_; }
  // Out-of-range levels are ignored: the level stays what it was.
  void set_level(int level) {
    if (valid(level)) level_ = level;
  }

  // The level's display name, or "Unknown" outside 0..kCount-1.
  static const char* name(int level) {
    static constexpr const char* kNames[kCount] = {"Very Low", "Low",       "Medium",
                                                   "High",     "Very High", "Ultra"};
    return valid(level) ? kNames[level] : "Unknown";
  }
  const char* name() const { return name(level_); }

 private:
  static constexpr bool valid(int level) { return level >= 0 && level < kCount; }

  int level_ = kCount - 1;
};

}  // namespace engine
