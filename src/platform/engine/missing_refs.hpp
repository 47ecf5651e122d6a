#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.hpp"
#include "platform/engine/log.hpp"

namespace engine {

// Resolves the scene references a behaviour needs. A missing one is a data error: it logs one
// line per reference (not one per frame), and the caller skips the step that needs it.
class MissingRefs {
 public:
  explicit MissingRefs(std::string owner) : owner_(std::move(owner)) {}

  template <class T>
  T* need(const Handle<T>& handle, std::string_view field) {
    T* target = handle.get();
    if (!target) report(field);
    return target;
  }
  // For references that are not handles (a component looked up on an object, say).
  template <class T>
  T* need_ptr(T* target, std::string_view field) {
    if (!target) report(field);
    return target;
  }
  void report(std::string_view field) {
    for (const auto& f : reported_) {
      if (f == field) return;
    }
    reported_.emplace_back(field);
    Log::warning(owner_ + ": " + std::string(field) +
                 " is missing; the step that needs it is skipped");
  }

 private:
  std::string owner_;
  std::vector<std::string> reported_;
};

}  // namespace engine
