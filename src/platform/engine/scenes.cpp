/*
 * Looks scenes up in the build list and records load requests in pending_, which World::end_frame
 * later carries out.
 */
#include "platform/engine/scenes.hpp"

#include <string>

#include "platform/engine/log.hpp"

namespace engine {

int Scenes::index_of(std::string_view name) const {
  // Among duplicate names the lowest index wins.
  for (int i = 0; i < count(); ++i) {
    if (entries_[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

const SceneEntry* Scenes::entry(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  // Points into entries_, so replacing the build list invalidates it.
  return &entries_[static_cast<std::size_t>(index)];
}

bool Scenes::load(int index) {
  if (!entry(index)) {
    Log::warning("scene load refused: no scene with build index " + std::to_string(index));
    return false;
  }
  pending_ = index;
  return true;
}

bool Scenes::load(std::string_view name) {
  const int index = index_of(name);
  if (index < 0) {
    Log::warning("scene load refused: no scene named \"" + std::string(name) + "\"");
    return false;
  }
  // Already in range, since index_of found it.
  pending_ = index;
  return true;
}

}  // namespace engine
