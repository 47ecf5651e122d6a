/*
 * Implements a tree node that stores its placement relative to its parent and works out world
 * values on each call by walking up to the root. No world value is cached here, so moving a parent
 * leaves its descendants' fields untouched. Changes of activity, parent and placement are stored
 * first and then reported to the World, which can therefore read the new state.
 */
#include "platform/engine/scene_object.hpp"

#include <algorithm>

#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, Id id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  world_->activation_changed(*this);
}

// Visits the whole subtree with an explicit stack, so depth costs no recursion, and reports once,
// for the top object, after every flag is set.
void SceneObject::set_active_recursively(bool active) {
  bool changed = false;
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    changed |= o->active_self_ != active;
    o->active_self_ = active;
    for (SceneObject* c : o->children_)
      stack.push_back(c);
  }
  if (changed) world_->activation_changed(*this);
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world_placement) {
  if (parent == parent_) return;
  // Walking up from the new parent meets this object if the move would close a loop, which would
  // make the upward walks endless. Passing the object itself is caught on the first step.
  for (const SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::warning("set_parent refused: \"" + name_ + "\" cannot go beneath itself");
      return;
    }
  }
  // Read before the links change, since these values depend on the old parent.
  const Vec3 world_pos = position();
  const Quat world_rot = rotation();
  const Vec3 world_scale = lossy_scale();
  SceneObject* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world_placement) {
    set_position(world_pos);
    set_rotation(world_rot);
    const Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // A world scale of 6 beneath a parent scale of 2 gives a local 3; a zero parent scale cannot
    // be undone, so the value is kept as is.
    local_scale_ = {div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z)};
  }
  world_->hierarchy_changed(*this, old);
}

SceneObject* SceneObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

// Takes the first child with a matching name at each level and never backtracks: for "a/b", a
// second "a" is not tried when the first has no "b". An empty path gives null.
SceneObject* SceneObject::find_child(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const SceneObject* c : at->children_) {
      if (c->name_ == name) {
        next = c;
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at == this ? nullptr : at);
}

void SceneObject::set_local_position(Vec3 p) {
  local_position_ = p;
  placement_changed();
}

void SceneObject::set_local_rotation(Quat q) {
  local_rotation_ = normalized(q);
  placement_changed();
}

void SceneObject::set_local_scale(Vec3 s) {
  local_scale_ = s;
  placement_changed();
}

Vec3 SceneObject::transform_point(Vec3 local) const {
  return position() + rotation() * scale(lossy_scale(), local);
}

Vec3 SceneObject::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat SceneObject::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

// Multiplies per axis and ignores rotation, so it is only approximate when a rotated object sits
// beneath an unevenly scaled parent.
Vec3 SceneObject::lossy_scale() const {
  return parent_ ? scale(parent_->lossy_scale(), local_scale_) : local_scale_;
}

// Undoes transform_point in reverse order. With an unrotated parent at x = 10 and scale 2, a
// target of 16 leaves 6, stored as 3.
void SceneObject::set_position(Vec3 p) {
  if (!parent_) {
    set_local_position(p);
    return;
  }
  const Vec3 rel = parent_->rotation().inverse() * (p - parent_->position());
  const Vec3 ps = parent_->lossy_scale();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  set_local_position({div(rel.x, ps.x), div(rel.y, ps.y), div(rel.z, ps.z)});
}

void SceneObject::set_rotation(Quat q) {
  set_local_rotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void SceneObject::rotate_around(Vec3 point, Vec3 axis, float degrees) {
  const Quat turn = Quat::angle_axis(degrees, axis);
  set_position(point + turn * (position() - point));
  set_rotation(turn * rotation());
}

void SceneObject::attach(std::unique_ptr<Component> component) {
  world_->attach_component(*this, std::move(component));
}

void SceneObject::placement_changed() {
  world_->placement_changed(*this);
}

}  // namespace engine
