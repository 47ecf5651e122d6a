#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/physics/broadphase.hpp"
#include "platform/engine/physics/pair_tracker.hpp"
#include "platform/engine/physics/shapes.hpp"

namespace engine {

class World;
class Collider;
class SceneObject;

// The trigger physics of a world: which colliders overlap on each fixed step, and the enter, stay
// and exit calls that follow. Moving colliders (under a Body) query a broadphase of the static
// zones, so the cost grows with the movers, not with the zones.
class Physics {
 public:
  explicit Physics(World& world) : world_(world) {}

  void add(Collider& collider);
  // The collider is going away: its partners get their exit call now, with it as the argument.
  void remove(Collider& collider);
  // Something that decides which colliders take part, or where static zones are, has changed.
  void mark_dirty() { dirty_ = true; }
  // One fixed step: find the overlapping pairs and dispatch the trigger calls.
  void step();

  std::size_t static_count() const { return statics_.size(); }
  std::size_t mover_count() const { return movers_.size(); }
  const std::vector<physics::Pair>& contacts() const { return tracker_.current(); }
  void reserve(std::size_t colliders);

 private:
  void rebuild();
  void dispatch(const physics::PairEvent& event);
  void deliver(Collider& receiver, Collider& other, physics::Contact contact);
  static SceneObject* body_of(const Collider& c);

  World& world_;
  std::vector<Collider*> slots_{nullptr};  // slot 0 stands for "not registered"
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> released_;
  std::vector<std::uint32_t> statics_;
  std::vector<std::uint32_t> movers_;
  std::vector<physics::WorldShape> static_shapes_;  // by slot
  std::vector<bool> static_trigger_;                // by slot
  std::vector<physics::WorldShape> mover_shapes_;   // by mover index
  std::vector<physics::Aabb> mover_bounds_;
  std::vector<SceneObject*> mover_bodies_;
  std::vector<bool> mover_trigger_;          // by mover index
  std::vector<std::size_t> trigger_movers_;  // mover indices of the trigger movers
  physics::StaticBroadphase broadphase_;
  physics::PairTracker tracker_;
  std::vector<physics::PairEvent> events_;
  bool dirty_ = true;
};

}  // namespace engine
