#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/math.hpp"

namespace engine {

class World;

// An object of a scene: name, tag, activation, place in the hierarchy, components and placement.
// The world owns every object; objects refer to each other only inside the engine.
class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  World& world() const { return *world_; }
  Id id() const { return id_; }
  ObjectRef handle() { return ObjectRef(this); }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and own flag with every ancestor's: only the latter makes the object take part.
  bool active_self() const { return active_self_; }
  bool active_in_scene() const { return active_in_scene_; }
  void set_active(bool active);
  // Sets the own flag of this object and of every object beneath it.
  void set_active_recursively(bool active);
  // Destruction was requested; the object still counts as present until the end of the frame.
  bool destroying() const { return destroying_; }

  SceneObject* parent() const { return parent_; }
  // Re-parents the object (nullptr makes it a root); by default its world placement stays.
  void set_parent(SceneObject* parent, bool keep_world_placement = true);
  std::size_t child_count() const { return children_.size(); }
  // Child by index (inactive ones included), nullptr when out of range.
  SceneObject* child(std::size_t index) const;
  // A descendant by a path of names, "Panel/Button"; inactive ones included.
  SceneObject* find_child(std::string_view path) const;

  // Placement: local values relative to the parent, world values derived from them.
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat q);
  void set_local_scale(Vec3 s);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Turns position and rotation about a world axis through a world point.
  void rotate_around(Vec3 point, Vec3 axis, float degrees);
  // Local point to world point.
  Vec3 transform_point(Vec3 local) const;

  // Attaches a new component. A behaviour added to an active object (outside a scene build)
  // wakes and enables inside this call.
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& component = *owned;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      Behaviour& b = component;
      b.passes_ = {kOverridesEveryFrame<T>, kOverridesAfterFrame<T>, kOverridesPhysicsStep<T>};
    }
    attach(std::move(owned));
    return component;
  }
  // The first component of type T (or derived from it), nullptr when there is none.
  template <class T>
  T* get() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* get_in_parents() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->get<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  SceneObject(World& world, Id id, std::string name);
  void attach(std::unique_ptr<Component> component);
  void placement_changed();

  World* world_;
  Id id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_scene_ = true;
  bool destroying_ = false;
  // Removal has begun: its destroy handlers may be running. A second removal (a handler that
  // destroys its own object or an ancestor at once) must not start, or handlers and slots would
  // be run and freed twice.
  bool removed_ = false;
  bool survives_loads_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_ = Vec3::one();
  int colliders_below_ = 0;  // colliders on this object and beneath it
};

}  // namespace engine
