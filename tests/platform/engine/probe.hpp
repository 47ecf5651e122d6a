#pragma once

// A probe behaviour for the engine's tests: it writes "<label>.<hook>" into a journal shared by
// every probe of a test, in the order the engine calls it, and then runs an optional action for
// that hook. Tests compare the journal against the order the engine promises.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/behaviour.hpp"
#include "platform/engine/collider.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/routine.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/world.hpp"

namespace engine::test {

using Journal = std::vector<std::string>;

// The entries written since the last take(); the journal starts empty again.
inline Journal take(Journal& journal) {
  return std::exchange(journal, {});
}

// The labels of the probes that recorded `hook`, in order: who(journal, "every_frame").
inline std::vector<std::string> who(const Journal& journal, std::string_view hook) {
  std::vector<std::string> labels;
  for (const auto& entry : journal) {
    const auto dot = entry.find('.');
    if (dot != std::string::npos && std::string_view(entry).substr(dot + 1) == hook) {
      labels.push_back(entry.substr(0, dot));
    }
  }
  return labels;
}

// The entries that start with `prefix`, e.g. "Zone." for one probe's calls.
inline Journal only(const Journal& journal, std::string_view prefix) {
  Journal out;
  for (const auto& entry : journal) {
    if (entry.starts_with(prefix)) out.push_back(entry);
  }
  return out;
}

class Probe;

// What a probe does after recording a hook, in the order the hooks come in a frame (designated
// initialisers must follow it). Empty actions do nothing.
struct ProbeActions {
  std::function<void(Probe&)> wake;
  std::function<void(Probe&)> on_enable;
  std::function<void(Probe&)> first_frame;
  std::function<void(Probe&)> physics_step;
  std::function<void(Probe&, Collider&)> trigger_enter;
  std::function<void(Probe&, Collider&)> trigger_stay;
  std::function<void(Probe&, Collider&)> trigger_exit;
  std::function<void(Probe&)> every_frame;
  std::function<void(Probe&)> ping;  // also the click handler of the tests' buttons
  std::function<void(Probe&)> after_frame;
  std::function<void(Probe&)> on_disable;
  std::function<void(Probe&)> on_destroy;
};

class Probe : public Behaviour {
 public:
  Probe(Journal& journal, std::string label, ProbeActions actions = {})
      : actions(std::move(actions)), journal_(&journal), label_(std::move(label)) {}

  // Public so that a test can change what the probe does once it is attached.
  ProbeActions actions;

  const std::string& label() const { return label_; }

  void wake() override { note("wake", actions.wake); }
  void on_enable() override { note("enable", actions.on_enable); }
  void on_disable() override { note("disable", actions.on_disable); }
  void first_frame() override { note("first_frame", actions.first_frame); }
  void every_frame() override { note("every_frame", actions.every_frame); }
  void after_frame() override { note("after_frame", actions.after_frame); }
  void physics_step(float) override { note("physics_step", actions.physics_step); }
  void on_destroy() override { note("destroy", actions.on_destroy); }
  void on_trigger_enter(Collider& other) override {
    note_contact("trigger_enter", other, actions.trigger_enter);
  }
  void on_trigger_stay(Collider& other) override {
    note_contact("trigger_stay", other, actions.trigger_stay);
  }
  void on_trigger_exit(Collider& other) override {
    note_contact("trigger_exit", other, actions.trigger_exit);
  }

  // Operations for invoke() and for buttons.
  void Ping() { note("Ping", actions.ping); }
  void Pong() { note("Pong", {}); }
  void Say(std::string_view word) {
    journal_->push_back(label_ + ".Say(" + std::string(word) + ")");
  }

 private:
  void note(const char* hook, const std::function<void(Probe&)>& action) {
    journal_->push_back(label_ + "." + hook);
    // A copy: the action may replace or clear itself while it runs.
    if (auto run = action) run(*this);
  }
  void note_contact(const char* hook, Collider& other,
                    const std::function<void(Probe&, Collider&)>& action) {
    journal_->push_back(label_ + "." + hook + "(" + other.object().name() + ")");
    if (auto run = action) run(*this, other);
  }

  Journal* journal_;
  std::string label_;
};

// Waits of recorded_routine(): kNextFrame, or a number of seconds of game time.
inline constexpr float kNextFrame = -1;

// Records "<label>.segment<i>" as segment i begins (1 is the part before the first wait), waits
// as told between segments, and records "<label>.done" at the end.
inline Routine recorded_routine(Journal& journal, std::string label, std::vector<float> waits) {
  for (std::size_t i = 0; i < waits.size(); ++i) {
    journal.push_back(label + ".segment" + std::to_string(i + 1));
    if (waits[i] == kNextFrame) {
      co_await next_frame();
    } else {
      co_await wait_seconds(waits[i]);
    }
  }
  journal.push_back(label + ".done");
}

// A world with a captured log and a journal, stepped by hand with a fixed frame time.
class EngineTest : public ::testing::Test {
 public:
  // Exact in binary, so game time adds up without rounding.
  static constexpr double kFrame = 0.125;

  SceneObject& object(std::string name, SceneObject* parent = nullptr) {
    return world.create_object(std::move(name), parent);
  }
  // An object carrying a probe labelled with the object's name.
  Probe& probe(std::string name, SceneObject* parent = nullptr, ProbeActions actions = {}) {
    SceneObject& o = world.create_object(name, parent);
    return o.add<Probe>(journal, std::move(name), std::move(actions));
  }
  void step(int frames = 1, double real_delta = kFrame) {
    for (int i = 0; i < frames; ++i)
      world.step(real_delta);
  }
  // Captured log lines of error level.
  int errors() const {
    int n = 0;
    for (const auto& line : log.lines())
      n += line.level == LogLevel::Error ? 1 : 0;
    return n;
  }
  // Captured log lines of warning level or above that contain `fragment`.
  bool warned(std::string_view fragment) const {
    for (const auto& line : log.lines()) {
      if (line.level >= LogLevel::Warning && line.text.find(fragment) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  LogCapture log;  // first: it outlives the world and sees everything the world writes
  Journal journal;
  World world;
};

}  // namespace engine::test
