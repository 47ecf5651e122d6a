#include "platform/engine/physics_world.hpp"

#include <string>

#include "platform/engine/collider.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/physics/overlap.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/world.hpp"

namespace engine {

void Physics::add(Collider& collider) {
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    slots_[slot] = &collider;
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(&collider);
  }
  collider.slot_ = slot;
  dirty_ = true;
}

void Physics::remove(Collider& collider) {
  const std::uint32_t slot = collider.slot_;
  if (slot == 0 || slot >= slots_.size() || slots_[slot] != &collider) return;
  // Copy: the exit handlers may add or remove colliders.
  std::vector<std::uint32_t> partners;
  for (const auto& p : tracker_.current()) {
    if (p.a == slot) partners.push_back(p.b);
    if (p.b == slot) partners.push_back(p.a);
  }
  tracker_.forget(slot);
  slots_[slot] = nullptr;
  // The tracker still owes this slot an exit event at the next step: no reuse before then.
  released_.push_back(slot);
  collider.slot_ = 0;
  dirty_ = true;
  for (std::uint32_t other : partners) {
    if (other < slots_.size() && slots_[other]) {
      deliver(*slots_[other], collider, physics::Contact::Exit);
    }
  }
}

SceneObject* Physics::body_of(const Collider& c) {
  for (SceneObject* o = &c.object(); o; o = o->parent()) {
    if (o->get<Body>()) return o;
  }
  return nullptr;
}

void Physics::rebuild() {
  statics_.clear();
  movers_.clear();
  mover_bodies_.clear();
  mover_trigger_.clear();
  trigger_movers_.clear();
  broadphase_.clear();
  static_shapes_.resize(slots_.size());
  static_trigger_.assign(slots_.size(), false);
  for (std::uint32_t slot = 1; slot < slots_.size(); ++slot) {
    Collider* c = slots_[slot];
    if (!c || c->destroyed() || !c->object().active_in_scene()) continue;
    SceneObject* body = body_of(*c);
    c->moving_ = body != nullptr;
    if (body) {
      movers_.push_back(slot);
      mover_bodies_.push_back(body);
      if (c->is_trigger()) trigger_movers_.push_back(movers_.size() - 1);
      mover_trigger_.push_back(c->is_trigger());
    } else {
      static_shapes_[slot] = c->world_shape();
      static_trigger_[slot] = c->is_trigger();
      broadphase_.add(slot, physics::bounds(static_shapes_[slot]));
      statics_.push_back(slot);
    }
  }
  broadphase_.build();
  mover_shapes_.resize(movers_.size());
  mover_bounds_.resize(movers_.size());
  dirty_ = false;
}

void Physics::step() {
  if (dirty_) rebuild();
  tracker_.begin_step();
  for (std::size_t i = 0; i < movers_.size(); ++i) {
    mover_shapes_[i] = slots_[movers_[i]]->world_shape();
    mover_bounds_[i] = physics::bounds(mover_shapes_[i]);
  }
  for (std::size_t i = 0; i < movers_.size(); ++i) {
    const std::uint32_t m = movers_[i];
    const bool m_trigger = mover_trigger_[i];
    const physics::WorldShape& shape = mover_shapes_[i];
    broadphase_.query(mover_bounds_[i], [&](std::uint32_t s) {
      if (!m_trigger && !static_trigger_[s]) return;
      if (physics::overlaps(shape, static_shapes_[s])) tracker_.add({m, s});
    });
  }
  // Two movers meet only when one is a trigger: test the (few) trigger movers against all movers,
  // so that solid movers cost nothing here, however many there are.
  for (const std::size_t i : trigger_movers_) {
    for (std::size_t j = 0; j < movers_.size(); ++j) {
      if (j == i || (mover_trigger_[j] && j < i)) continue;  // a trigger pair is met once
      if (mover_bodies_[i] == mover_bodies_[j]) continue;    // parts of one body never meet
      if (!physics::overlaps(mover_bounds_[i], mover_bounds_[j])) continue;
      if (physics::overlaps(mover_shapes_[i], mover_shapes_[j])) {
        tracker_.add({movers_[i], movers_[j]});
      }
    }
  }
  tracker_.end_step(events_);
  free_.insert(free_.end(), released_.begin(), released_.end());
  released_.clear();
  for (const auto& e : events_)
    dispatch(e);
}

void Physics::dispatch(const physics::PairEvent& event) {
  Collider* a = event.pair.a < slots_.size() ? slots_[event.pair.a] : nullptr;
  Collider* b = event.pair.b < slots_.size() ? slots_[event.pair.b] : nullptr;
  if (!a || !b) return;
  deliver(*a, *b, event.contact);
  // A handler on a's side may have removed either collider; its partner has then had its exit
  // call at the removal and must hear nothing more of the pair.
  if (slots_[event.pair.a] != a || slots_[event.pair.b] != b) return;
  deliver(*b, *a, event.contact);
}

void Physics::deliver(Collider& receiver, Collider& other, physics::Contact contact) {
  SceneObject& object = receiver.object();
  const auto& components = object.components();
  const std::size_t n = components.size();
  for (std::size_t i = 0; i < n && i < components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    // Re-checked before each call: an earlier receiver may have switched this one off.
    if (!b || !b->runnable()) continue;
    try {
      switch (contact) {
        case physics::Contact::Enter:
          b->on_trigger_enter(other);
          break;
        case physics::Contact::Stay:
          b->on_trigger_stay(other);
          break;
        case physics::Contact::Exit:
          b->on_trigger_exit(other);
          break;
      }
    } catch (...) {
      Log::failure("trigger handler on \"" + object.name() + "\"");
    }
  }
}

void Physics::reserve(std::size_t colliders) {
  slots_.reserve(colliders + 1);
  static_shapes_.reserve(colliders + 1);
  statics_.reserve(colliders);
  movers_.reserve(colliders);
  events_.reserve(colliders);
  tracker_.reserve(colliders);
}

}  // namespace engine
