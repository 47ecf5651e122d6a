/*
 * Creates the objects that the scene builders are made of. Every helper goes through object, which
 * names, parents and places a new object, and then adds the components for its role. The returned
 * references let callers set further state or attach children.
 */
#include "game/scenes/scene_kit.hpp"

#include "platform/engine/camera.hpp"
#include "platform/engine/collider.hpp"

namespace game::kit {

engine::SceneObject& object(engine::World& w, std::string name, engine::SceneObject* parent,
                            engine::Vec3 position) {
  engine::SceneObject& o = w.create_object(std::move(name), parent);
  // The position is relative to the parent; without a parent it is the place in the scene.
  o.set_local_position(position);
  return o;
}

engine::SceneObject& panel(engine::World& w, engine::SceneObject& parent, std::string name,
                           bool active) {
  engine::SceneObject& o = object(w, std::move(name), &parent);
  o.set_active(active);
  return o;
}

engine::Text& text(engine::World& w, engine::SceneObject& parent, std::string name,
                   std::string initial) {
  // Returns the Text component and not its object, so that a controller can keep it and change the
  // wording.
  return object(w, std::move(name), &parent).add<engine::Text>(std::move(initial));
}

engine::SceneObject& camera(engine::World& w, std::string name, engine::Vec3 position,
                            engine::Quat rotation) {
  engine::SceneObject& o = object(w, std::move(name), nullptr, position);
  o.set_local_rotation(rotation);
  o.add<engine::Camera>();
  return o;
}

engine::SceneObject& canvas(engine::World& w, std::string name, std::string tag,
                            engine::SceneObject* camera) {
  engine::SceneObject& o = object(w, std::move(name));
  o.set_tag(std::move(tag));
  auto& c = o.add<engine::Canvas>();
  // A null camera leaves the canvas field at its default. Otherwise the object must already carry
  // its Camera component.
  if (camera) c.camera = camera->get<engine::Camera>();
  return o;
}

engine::SceneObject& zone(engine::World& w, engine::SceneObject& parent, std::string name,
                          engine::Vec3 position, engine::Vec3 size) {
  engine::SceneObject& o = object(w, std::move(name), &parent, position);
  // As a trigger, the box detects overlap without blocking the vehicle.
  o.add<engine::BoxCollider>(engine::BoxDef{.size = size, .trigger = true});
  o.add<engine::MeshRenderer>();
  return o;
}

engine::SceneObject& prop(engine::World& w, engine::SceneObject& parent, std::string name,
                          engine::Vec3 position) {
  engine::SceneObject& o = object(w, std::move(name), &parent, position);
  o.add<engine::MeshRenderer>();
  return o;
}

}  // namespace game::kit
