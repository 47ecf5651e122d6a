#pragma once

#include <cstddef>

#include "platform/engine/handle.hpp"
#include "platform/engine/pool.hpp"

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

  // Components live in the engine's pool: side by side in creation order, which keeps the
  // per-frame passes walking memory in order.
  static void* operator new(std::size_t size) { return pool_allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { pool_free(block, size); }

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
