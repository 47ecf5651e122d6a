#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// One entry of the build list: a scene is built by code, not loaded from a data file.
struct SceneEntry {
  std::string name;
  std::function<void(World&)> build;
};

// The build list and the active scene. Loads are requests, carried out at the end of the frame.
class Scenes {
 public:
  void set_build_list(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }
  int count() const { return static_cast<int>(entries_.size()); }
  // -1 when the name is not in the build list.
  int index_of(std::string_view name) const;
  const SceneEntry* entry(int index) const;

  // Requests a load; the last request of a frame wins. An unknown name or index is refused
  // (false) and logged, and the current scene stays.
  bool load(int index);
  bool load(std::string_view name);

  int active_index() const { return active_index_; }
  const std::string& active_name() const { return active_name_; }
  std::optional<int> pending() const { return pending_; }
  // How many scene loads have been carried out (a reload of the same scene counts too).
  int load_count() const { return load_count_; }

 private:
  friend class World;
  std::vector<SceneEntry> entries_;
  std::optional<int> pending_;
  int active_index_ = -1;
  int load_count_ = 0;
  std::string active_name_;
};

}  // namespace engine
