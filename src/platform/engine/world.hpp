#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/application.hpp"
#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/preferences.hpp"
#include "platform/engine/quality.hpp"
#include "platform/engine/random.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/engine/screen.hpp"
#include "platform/engine/time.hpp"

namespace engine {

class Physics;
class Collider;
class Scheduler;

struct WorldConfig {
  bool headless = true;
  std::filesystem::path preferences_file;  // empty: preferences are kept in memory only
  std::uint64_t seed = 1;
};

// The engine: every scene object, the frame loop and the services. One world exists at a time;
// handles resolve through it. Everything runs on the thread that calls step().
class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world handles resolve through; nullptr when none exists.
  static World* current();

  // --- objects ---
  SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
  // From this call on the object's behaviours get no further calls; it and its subtree are
  // removed at the end of the frame (their destroy handlers run then).
  void destroy(SceneObject& object);
  // Removed at once: destroy handlers run inside the call; memory is freed at a safe point.
  void destroy_immediate(SceneObject& object);
  // The object's root (and so its whole subtree) survives scene loads.
  void dont_destroy_on_load(SceneObject& object);

  // Look-ups find active objects only: the first in scene order, or nullptr.
  SceneObject* find_with_tag(std::string_view tag) const;
  SceneObject* find(std::string_view name) const;
  // "Root/Child/Grandchild": a root by name, then children by name; every step active.
  SceneObject* find_path(std::string_view path) const;
  template <class T>
  T* find_object_of_type() const {
    T* found = nullptr;
    find_first([&](const SceneObject& o) { return (found = o.get<T>()) != nullptr; });
    return found;
  }
  // The first active object in scene order for which pred(object) holds, or nullptr.
  template <class Pred>
  SceneObject* find_first(Pred&& pred) const {
    SceneObject* found = nullptr;
    visit_scene_order([&](SceneObject& o) {
      if (o.active_in_scene() && pred(o)) found = &o;
      return found == nullptr;
    });
    return found;
  }
  // Calls f(object) for every object in scene order (inactive ones included) until f gives false.
  template <class F>
  void visit_scene_order(F&& f) const {
    for (SceneObject* root : roots_snapshot()) {
      if (!visit_subtree(*root, f)) return;
    }
  }
  std::size_t object_count() const { return live_objects_; }

  // --- frame loop ---
  // Advances one frame by `real_delta` seconds of real time, in the documented frame order.
  void step(double real_delta);
  // Builds a scene at once (start-up): as if a load had been requested and the frame had ended.
  bool load_first_scene(int index);

  // --- UI input ---
  // Queues a click on the button at `path`; it is delivered in the frame's UI input step.
  void click(std::string path);
  // Whether a click on `path` would reach a button now; `why` says why not.
  bool can_click(std::string_view path, std::string* why = nullptr) const;

  // --- services ---
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scenes& scenes() { return scenes_; }
  const Scenes& scenes() const { return scenes_; }
  Preferences& preferences() { return preferences_; }
  Random& random() { return random_; }
  Quality& quality() { return quality_; }
  Screen& screen() { return screen_; }
  Application& application() { return application_; }
  Input& input() { return input_; }
  Physics& physics() { return *physics_; }
  Scheduler& scheduler() { return *scheduler_; }

  // --- engine internals (components and objects call these) ---
  SceneObject* resolve_object(Id id) const;
  Component* resolve_component(Id id) const;
  void attach_component(SceneObject& object, std::unique_ptr<Component> component);
  void activation_changed(SceneObject& root_of_change);
  void placement_changed(SceneObject& object);
  void hierarchy_changed(SceneObject& object, SceneObject* old_parent);
  void behaviour_routines_ended(Behaviour& b);

  // Platform events (ad SDK callbacks and the like), delivered in arrival order in frame step 2.
  void post_event(std::function<void()> event);
  // The tween step (frame step 9): called with the scaled and the unscaled frame time.
  void add_tween_hook(std::function<void(float, float)> hook);

 private:
  struct ObjectSlot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    std::uint32_t generation = 1;
  };

  template <class F>
  static bool visit_subtree(SceneObject& o, F& f) {
    if (!f(o)) return false;
    for (std::size_t i = 0; i < o.child_count(); ++i) {
      if (SceneObject* c = o.child(i); c && !visit_subtree(*c, f)) return false;
    }
    return true;
  }
  const std::vector<SceneObject*>& roots_snapshot() const { return roots_; }

  Id allocate_object_slot();
  Id allocate_component_slot(Component& c);
  void register_behaviour(Behaviour& b);
  void wake_and_enable(Behaviour& b);
  void set_enabled_state(Behaviour& b, bool enabled);
  void run_first_frames();
  void run_physics(float frame_time);
  void deliver_clicks();
  template <class Hook>
  void run_pass(std::vector<Behaviour*>& list, const char* name, Hook hook);
  void end_frame();
  void mark_destroying(const std::vector<SceneObject*>& nodes);
  void remove_object(SceneObject& object);
  void collect_subtree(SceneObject& object, std::vector<SceneObject*>& out) const;
  void apply_scene_load(int index);
  void rebuild_pass_lists();
  void compact_pass_lists();
  void deliver_events();

  WorldConfig config_;
  std::uint32_t first_generation_;
  Time time_;
  Scenes scenes_;
  Preferences preferences_;
  Random random_;
  Quality quality_;
  Screen screen_;
  Application application_;
  Input input_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<Scheduler> scheduler_;

  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> free_objects_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> free_components_;
  std::vector<SceneObject*> roots_;
  std::size_t live_objects_ = 0;

  // Per-pass lists in scene order; entries of destroyed behaviours are removed at frame end.
  std::vector<Behaviour*> every_frame_;
  std::vector<Behaviour*> after_frame_;
  std::vector<Behaviour*> physics_step_;
  std::vector<Behaviour*> pending_start_;
  std::vector<Behaviour*> pending_wake_;  // attached while a scene is being built
  bool lists_dirty_ = false;

  // Ids, not pointers: an object waiting here may be removed meanwhile by other means (a scene
  // unload, destroy_immediate) and freed before the frame ends.
  std::vector<Id> pending_destroy_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  std::vector<std::string> pending_clicks_;
  std::vector<std::string> clicks_now_;
  bool building_scene_ = false;
  double physics_accumulator_ = 0;
  std::vector<std::function<void()>> events_;
  std::vector<std::function<void()>> events_now_;
  std::vector<std::function<void(float, float)>> tween_hooks_;
};

}  // namespace engine
