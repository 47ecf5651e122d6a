#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

namespace engine {

class SceneObject;
class Component;

// A generation-checked slot id: generation 0 means "none".
struct Id {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  explicit constexpr operator bool() const { return generation != 0; }
  friend constexpr auto operator<=>(Id, Id) = default;
};

namespace detail {
// Resolve an id through the current world's tables; nullptr when absent.
SceneObject* resolve_object(Id id);
Component* resolve_component(Id id);
Id id_of(const SceneObject& object);
Id id_of(const Component& component);
}  // namespace detail

// A weak reference to a scene object or a component. It never owns and never dangles: once its
// target is gone (destroyed, or its scene unloaded), get() gives nullptr.
template <class T>
class Handle {
  static constexpr bool kObject = std::is_same_v<std::remove_const_t<T>, SceneObject>;

 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads as "no object"
  Handle(T* target) : id_(target ? detail::id_of(*target) : Id{}) {}  // NOLINT
  Handle(T& target) : id_(detail::id_of(target)) {}                   // NOLINT
  template <class U>
  requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>) Handle(const Handle<U>& other)
      : id_(other.id()) {}  // NOLINT: upcast, as pointers do

  T* get() const {
    if (!id_) return nullptr;
    if constexpr (kObject) {
      return detail::resolve_object(id_);
    } else {
      return static_cast<T*>(detail::resolve_component(id_));
    }
  }
  bool present() const { return get() != nullptr; }
  explicit operator bool() const { return present(); }
  Id id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

 private:
  Id id_;
};

using ObjectRef = Handle<SceneObject>;

}  // namespace engine
