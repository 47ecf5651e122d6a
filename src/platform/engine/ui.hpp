#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/component.hpp"
#include "platform/engine/handle.hpp"

namespace engine {

class Camera;

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Colour, Colour) = default;
};

// A UI canvas: its widgets take clicks only while it is enabled.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
  bool enabled = true;
  RenderMode render_mode = RenderMode::ScreenSpaceOverlay;
  Handle<Camera> camera;  // draws the canvas in camera mode
  float plane_distance = 100;
};

class Text : public Component {
 public:
  explicit Text(std::string initial = {}) : text(std::move(initial)) {}
  std::string text;
  Colour colour;
};

class Image : public Component {
 public:
  bool enabled = true;
  std::string sprite;  // the picture's name
  Colour colour;
  float fill_amount() const { return fill_; }
  // Clamped to [0, 1] and read back as stored.
  // Written so that NaN, which fails every comparison, becomes 0 rather than staying NaN.
  void set_fill_amount(float v) { fill_ = v > 0 ? (v < 1 ? v : 1) : 0; }

 private:
  float fill_ = 1;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
};

class MeshRenderer : public Component {
 public:
  bool enabled = true;
};

// A button. Its click handlers are bound in the scene; a handler bound to a behaviour resolves
// that behaviour when the click comes and does nothing if it is gone.
class Button : public Component {
 public:
  bool interactable = true;

  template <class T>
  void on_click(T& target, void (T::*op)()) {
    Handle<T> h(target);
    listeners_.push_back([h, op] {
      if (T* t = h.get(); t && !t->destroyed()) (t->*op)();
    });
  }
  template <class T>
  void on_click(T& target, void (T::*op)(std::string_view), std::string argument) {
    Handle<T> h(target);
    listeners_.push_back([h, op, arg = std::move(argument)] {
      if (T* t = h.get(); t && !t->destroyed()) (t->*op)(arg);
    });
  }
  void on_click(std::function<void()> f) { listeners_.push_back(std::move(f)); }
  std::size_t listener_count() const { return listeners_.size(); }
  // Runs the handlers in binding order; the engine calls this for a click that reached the button.
  void click() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
