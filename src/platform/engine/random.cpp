#include "platform/engine/random.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/engine/log.hpp"

namespace engine {
namespace {

std::uint64_t rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void Random::seed(std::uint64_t seed) {
  // splitmix64 spreads any seed, 0 included, into a state that is never all zero.
  for (auto& word : state_)
    word = splitmix64(seed);
}

std::uint64_t Random::next_u64() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  if (scripted()) return scripted_draw(min, max);
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Drop the top partial block of 64-bit values so every result is equally likely.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t r = next_u64();
  while (r >= limit)
    r = next_u64();
  return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  constexpr float kMax = static_cast<float>((1u << 24) - 1);
  return static_cast<float>(next_u64() >> 40) / kMax;
}

float Random::range(float min, float max) {
  const double t = value();
  const auto result = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding must never step outside the requested bounds.
  return std::clamp(result, std::min(min, max), std::max(min, max));
}

void Random::script(std::vector<int> draws) {
  script_ = std::move(draws);
  next_scripted_ = 0;
}

int Random::scripted_draw(int min, int max) {
  const int draw = script_[next_scripted_++];
  if (draw < min || draw >= max) {
    // Returned anyway, as scripted; the warning points at a test asking for the impossible.
    Log::warning("scripted draw " + std::to_string(draw) + " outside [" + std::to_string(min) +
                 ", " + std::to_string(max) + ")");
  }
  if (!scripted()) {
    script_.clear();
    next_scripted_ = 0;
  }
  return draw;
}

}  // namespace engine
