#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The engine's shared random generator (xoshiro256**, seeded through splitmix64). Built from
// integer arithmetic only, so a seed gives the same sequence with every compiler and library,
// which recorded runs and tests depend on.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { this->seed(seed); }

  // Restarts the sequence. A pending script is kept: it belongs to the test, not the sequence.
  void seed(std::uint64_t seed);

  // An integer in [min, max), max excluded. An empty range (max <= min) returns min and consumes
  // nothing, neither a scripted draw nor the generator.
  int range(int min, int max);
  // A float between min and max, both included (either order).
  float range(float min, float max);
  // A float in [0, 1], both ends included.
  float value();

  // The next integer draws return exactly these values, in order, whatever range they ask for;
  // replaces any draws still pending. Scripted draws leave the generator untouched, so once the
  // script runs out it continues where it was. Float draws never use the script.
  void script(std::vector<int> draws);
  bool scripted() const { return next_scripted_ < script_.size(); }

  // 64 raw bits; every other draw is built on this.
  std::uint64_t next_u64();

 private:
  int scripted_draw(int min, int max);

  std::array<std::uint64_t, 4> state_{};
  std::vector<int> script_;
  std::size_t next_scripted_ = 0;
};

}  // namespace engine
