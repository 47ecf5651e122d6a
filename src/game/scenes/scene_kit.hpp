#pragma once

#include <string>
#include <string_view>

#include "platform/engine/math.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/ui.hpp"
#include "platform/engine/world.hpp"

// Small helpers that keep the scene-building code close to what a scene holds.
namespace game::kit {

engine::SceneObject& object(engine::World& w, std::string name,
                            engine::SceneObject* parent = nullptr, engine::Vec3 position = {});
// A UI panel (a plain object beneath a canvas), active or not.
engine::SceneObject& panel(engine::World& w, engine::SceneObject& parent, std::string name,
                           bool active);
engine::Text& text(engine::World& w, engine::SceneObject& parent, std::string name,
                   std::string initial);
engine::SceneObject& camera(engine::World& w, std::string name, engine::Vec3 position,
                            engine::Quat rotation = engine::Quat::identity());
// A canvas with the given name and tag, drawn by `camera` in camera mode.
engine::SceneObject& canvas(engine::World& w, std::string name, std::string tag,
                            engine::SceneObject* camera);
// A static, drawn trigger zone with a box of the given size.
engine::SceneObject& zone(engine::World& w, engine::SceneObject& parent, std::string name,
                          engine::Vec3 position, engine::Vec3 size);
// A decorative prop of the farm map.
engine::SceneObject& prop(engine::World& w, engine::SceneObject& parent, std::string name,
                          engine::Vec3 position);

template <class T>
engine::SceneObject& button(engine::World& w, engine::SceneObject& parent, std::string name,
                            T& target, void (T::*handler)()) {
  engine::SceneObject& o = object(w, std::move(name), &parent);
  o.add<engine::Button>().on_click(target, handler);
  return o;
}

template <class T>
engine::SceneObject& link_button(engine::World& w, engine::SceneObject& parent, std::string name,
                                 T& target, void (T::*handler)(std::string_view),
                                 std::string link) {
  engine::SceneObject& o = object(w, std::move(name), &parent);
  o.add<engine::Button>().on_click(target, handler, std::move(link));
  return o;
}

}  // namespace game::kit
