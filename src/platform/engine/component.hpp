#pragma once

#include "platform/engine/handle.hpp"

namespace engine {

class World;

// Anything attached to a scene object: behaviours, colliders, UI widgets, cameras.
// The object owns its components; a component knows its object for as long as it lives.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject& object() const { return *object_; }
  World& world() const;
  Id id() const { return id_; }
  // Destruction has been requested (or has happened); the component takes no further part.
  bool destroyed() const { return destroyed_; }

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* object_ = nullptr;  // the owner, which outlives its components
  Id id_;
  bool destroyed_ = false;
};

}  // namespace engine
