#include "platform/engine/input.hpp"

#include <utility>

#include "platform/engine/log.hpp"

namespace engine {
namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

constexpr NamedKey kNamedKeys[] = {{"space", 32},  {"up", 273},   {"down", 274},
                                   {"right", 275}, {"left", 276}, {"escape", 27}};
constexpr int kLetterA = 97;
constexpr int kLetterZ = 122;

bool known_code(int code) {
  if (code >= kLetterA && code <= kLetterZ) return true;
  for (const auto& key : kNamedKeys) {
    if (key.code == code) return true;
  }
  return false;
}

}  // namespace

int Input::key_code(std::string_view name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return kLetterA + (name[0] - 'a');
  for (const auto& key : kNamedKeys) {
    if (key.name == name) return key.code;
  }
  return -1;
}

void Input::press_key(std::string_view name) {
  const int code = key_code(name);
  if (code < 0) {
    warn_unknown_once("\"" + std::string(name) + "\"");
    return;
  }
  pending_.insert(code);
}

void Input::press_key(int code) {
  if (!known_code(code)) {
    warn_unknown_once(std::to_string(code));
    return;
  }
  pending_.insert(code);
}

bool Input::key_down(std::string_view name) const {
  const int code = key_code(name);
  return code >= 0 && key_down(code);
}

void Input::set_pointer_button(int button, bool held) {
  if (valid_button(button)) buttons_[button] = held;
}

bool Input::pointer_button(int button) const {
  return valid_button(button) && buttons_[button];
}

void Input::begin_frame() {
  down_ = std::exchange(pending_, {});
}

void Input::warn_unknown_once(const std::string& key) {
  // A driver pressing an unknown key does so every frame; one line is enough to notice.
  if (warned_.insert(key).second) Log::warning("unknown key " + key + " ignored");
}

}  // namespace engine
