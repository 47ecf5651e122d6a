#include "platform/engine/ui.hpp"

namespace engine {

void Button::click() const {
  // A handler may bind further handlers; those run from the next click on.
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto f = listeners_[i];
    f();
  }
}

}  // namespace engine
