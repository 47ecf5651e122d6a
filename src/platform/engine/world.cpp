#include "platform/engine/world.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/collider.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/physics_world.hpp"
#include "platform/engine/scheduler.hpp"
#include "platform/engine/ui.hpp"

namespace engine {
namespace {

World* g_current = nullptr;
// Each world numbers its generations from its own base, so that a handle kept in a class static
// from an earlier world (a test that makes two worlds, say) never resolves in a later one.
std::uint32_t g_next_generation_base = 1;

// Runs one hook of game code; no exception leaves it.
template <class F>
void guarded(const Behaviour& b, const char* hook, F&& f) {
  try {
    f();
  } catch (...) {
    Log::failure(std::string(hook) + " of \"" + b.object().name() + "\"");
  }
}

}  // namespace

World::World(WorldConfig config)
    : config_(std::move(config)),
      first_generation_(g_next_generation_base),
      random_(config_.seed),
      physics_(std::make_unique<Physics>(*this)),
      scheduler_(std::make_unique<Scheduler>(*this)) {
  if (g_current)
    Log::error("a second world was made while one exists; handles now use the new one");
  g_current = this;
  g_next_generation_base += 1u << 20;
  if (g_next_generation_base == 0) g_next_generation_base = 1;
  objects_.emplace_back();  // slot 0 is never used: id 0 means none
  components_.emplace_back();
  application_.set_headless(config_.headless);
  if (!config_.preferences_file.empty()) preferences_.open(config_.preferences_file);
}

World::~World() {
  preferences_.flush();
  scheduler_.reset();  // routine frames first: they may hold handles, never raw objects
  pending_destroy_.clear();
  roots_.clear();
  for (auto& slot : objects_)
    slot.object.reset();
  graveyard_.clear();
  if (g_current == this) g_current = nullptr;
}

World* World::current() {
  return g_current;
}

// ---------------------------------------------------------------- ids

Id World::allocate_object_slot() {
  std::uint32_t index;
  if (!free_objects_.empty()) {
    index = free_objects_.back();
    free_objects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.push_back({nullptr, first_generation_});
  }
  return {index, objects_[index].generation};
}

Id World::allocate_component_slot(Component& c) {
  std::uint32_t index;
  if (!free_components_.empty()) {
    index = free_components_.back();
    free_components_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.push_back({nullptr, first_generation_});
  }
  components_[index].component = &c;
  return {index, components_[index].generation};
}

SceneObject* World::resolve_object(Id id) const {
  if (id.index >= objects_.size()) return nullptr;
  const ObjectSlot& slot = objects_[id.index];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

Component* World::resolve_component(Id id) const {
  if (id.index >= components_.size()) return nullptr;
  const ComponentSlot& slot = components_[id.index];
  return slot.generation == id.generation ? slot.component : nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& World::create_object(std::string name, SceneObject* parent) {
  const Id id = allocate_object_slot();
  objects_[id.index].object.reset(new SceneObject(*this, id, std::move(name)));
  SceneObject& o = *objects_[id.index].object;
  ++live_objects_;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.active_in_scene_ = parent->active_in_scene_;
    if (parent->destroying_) {
      // Made beneath an object that is going away: it takes no part and goes too, even when the
      // parent's removal has already collected its subtree.
      o.destroying_ = true;
      pending_destroy_.push_back(id);
    }
  } else {
    roots_.push_back(&o);
  }
  return o;
}

void World::attach_component(SceneObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  c.id_ = allocate_component_slot(c);
  // Attached to an object that is going away: it takes no part and gets no calls.
  if (object.destroying_) c.destroyed_ = true;
  object.components_.push_back(std::move(component));
  if (auto* collider = dynamic_cast<Collider*>(&c)) {
    for (SceneObject* o = &object; o; o = o->parent_)
      ++o->colliders_below_;
    physics_->add(*collider);
  }
  if (dynamic_cast<Body*>(&c)) physics_->mark_dirty();
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && !object.destroying_) register_behaviour(*b);
}

void World::register_behaviour(Behaviour& b) {
  if (b.passes_.every_frame) every_frame_.push_back(&b);
  if (b.passes_.after_frame) after_frame_.push_back(&b);
  if (b.passes_.physics_step) physics_step_.push_back(&b);
  if (building_scene_) {
    pending_wake_.push_back(&b);
  } else if (b.object().active_in_scene()) {
    wake_and_enable(b);
  }
}

void World::wake_and_enable(Behaviour& b) {
  if (!b.woken_) {
    b.woken_ = true;
    pending_start_.push_back(&b);
    guarded(b, "wake", [&] { b.wake(); });
  }
  if (!b.destroyed() && b.object().active_in_scene()) set_enabled_state(b, true);
}

void World::set_enabled_state(Behaviour& b, bool enabled) {
  // Deactivation ends routines for good, also those a behaviour started in its own wake before it
  // was ever enabled, or they would resume at the next activation.
  if (!enabled) b.stop_all_routines();
  if (b.enabled_state_ == enabled) return;
  b.enabled_state_ = enabled;
  b.runnable_ = enabled && !b.destroyed();
  if (enabled) {
    guarded(b, "on_enable", [&] { b.on_enable(); });
  } else {
    guarded(b, "on_disable", [&] { b.on_disable(); });
  }
}

void World::collect_subtree(SceneObject& object, std::vector<SceneObject*>& out) const {
  out.push_back(&object);
  for (std::size_t i = 0; i < object.children_.size(); ++i)
    collect_subtree(*object.children_[i], out);
}

void World::activation_changed(SceneObject& root) {
  if (root.colliders_below_ > 0) physics_->mark_dirty();
  std::vector<SceneObject*> nodes;
  collect_subtree(root, nodes);
  std::vector<SceneObject*> changed;
  for (SceneObject* o : nodes) {
    const bool above = o->parent_ ? o->parent_->active_in_scene_ : true;
    const bool now = above && o->active_self_;
    if (now != o->active_in_scene_) {
      o->active_in_scene_ = now;
      changed.push_back(o);
    }
  }
  if (building_scene_) return;
  for (SceneObject* o : changed) {
    const Handle<SceneObject> alive(o);
    for (std::size_t i = 0; alive.present() && i < o->components_.size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
      if (!b || b->destroyed()) continue;
      // Re-read the state: an earlier handler may have switched the object again.
      if (o->active_in_scene_) {
        wake_and_enable(*b);
      } else {
        set_enabled_state(*b, false);
      }
    }
  }
}

void World::placement_changed(SceneObject& object) {
  if (object.colliders_below_ > 0 && !object.get_in_parents<Body>()) physics_->mark_dirty();
}

void World::hierarchy_changed(SceneObject& object, SceneObject* old_parent) {
  if (!old_parent) std::erase(roots_, &object);
  if (!object.parent_) roots_.push_back(&object);
  const int n = object.colliders_below_;
  for (SceneObject* o = old_parent; o; o = o->parent_)
    o->colliders_below_ -= n;
  for (SceneObject* o = object.parent_; o; o = o->parent_)
    o->colliders_below_ += n;
  if (n > 0) physics_->mark_dirty();
  activation_changed(object);
}

void World::dont_destroy_on_load(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_)
    root = root->parent_;
  root->survives_loads_ = true;
}

void World::mark_destroying(const std::vector<SceneObject*>& nodes) {
  for (SceneObject* o : nodes) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      b->runnable_ = false;
      // Its routines will never run again: end them now, so that every live routine has a
      // runnable owner and the routine step need not look at owners at all. The scheduler keeps
      // a pointer to each owner, and refuses to start one on a destroyed behaviour, so no routine
      // outlives its owner's memory either.
      if (b->routine_count_ > 0) scheduler_->end_routines_of(*b);
    }
  }
}

void World::destroy(SceneObject& object) {
  if (object.destroying_) return;
  std::vector<SceneObject*> nodes;
  collect_subtree(object, nodes);
  mark_destroying(nodes);
  if (object.colliders_below_ > 0) physics_->mark_dirty();
  pending_destroy_.push_back(object.id_);
}

void World::destroy_immediate(SceneObject& object) {
  if (!resolve_object(object.id_) || object.removed_) return;
  remove_object(object);
}

void World::remove_object(SceneObject& object) {
  std::vector<SceneObject*> nodes;
  collect_subtree(object, nodes);
  mark_destroying(nodes);
  std::vector<Behaviour*> woken;
  for (SceneObject* o : nodes) {
    o->removed_ = true;
    for (auto& c : o->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && b->woken_) woken.push_back(b);
    }
  }
  // Detach first, so that handlers running below no longer find the subtree.
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    for (SceneObject* o = object.parent_; o; o = o->parent_)
      o->colliders_below_ -= object.colliders_below_;
  } else {
    std::erase(roots_, &object);
  }
  for (Behaviour* b : woken)
    guarded(*b, "on_destroy", [&] { b->on_destroy(); });
  for (SceneObject* o : nodes) {
    for (auto& c : o->components_) {
      if (auto* collider = dynamic_cast<Collider*>(c.get())) physics_->remove(*collider);
      ComponentSlot& slot = components_[c->id_.index];
      slot.component = nullptr;
      ++slot.generation;
      free_components_.push_back(c->id_.index);
    }
  }
  for (SceneObject* o : nodes) {
    ObjectSlot& slot = objects_[o->id_.index];
    graveyard_.push_back(std::move(slot.object));
    ++slot.generation;
    free_objects_.push_back(o->id_.index);
    --live_objects_;
  }
  lists_dirty_ = true;
}

SceneObject* World::find_with_tag(std::string_view tag) const {
  return find_first([&](const SceneObject& o) { return o.tag_ == tag; });
}

SceneObject* World::find(std::string_view name) const {
  return find_first([&](const SceneObject& o) { return o.name_ == name; });
}

SceneObject* World::find_path(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  SceneObject* at = nullptr;
  for (SceneObject* r : roots_) {
    if (r->active_in_scene_ && r->name_ == first) {
      at = r;
      break;
    }
  }
  if (!at) at = find(first);
  if (!at || slash == std::string_view::npos) return at;
  SceneObject* target = at->find_child(path.substr(slash + 1));
  return target && target->active_in_scene_ ? target : nullptr;
}

// ---------------------------------------------------------------- UI input

void World::click(std::string path) {
  pending_clicks_.push_back(std::move(path));
}

bool World::can_click(std::string_view path, std::string* why) const {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  SceneObject* o = find_path(path);
  if (!o) return refuse("no active object at that path");
  const auto* button = o->get<Button>();
  if (!button) return refuse("no button there");
  if (!button->interactable) return refuse("the button is not interactable");
  const auto* canvas = o->get_in_parents<Canvas>();
  if (!canvas || !canvas->enabled) return refuse("no enabled canvas above the button");
  return true;
}

void World::deliver_clicks() {
  if (pending_clicks_.empty()) return;
  clicks_now_.swap(pending_clicks_);
  for (const std::string& path : clicks_now_) {
    std::string why;
    if (!can_click(path, &why)) {
      Log::info("click on \"" + path + "\" ignored: " + why);
      continue;
    }
    try {
      find_path(path)->get<Button>()->click();
    } catch (...) {
      Log::failure("click on \"" + path + "\"");
    }
  }
  clicks_now_.clear();
}

// ---------------------------------------------------------------- frame loop

template <class Hook>
void World::run_pass(std::vector<Behaviour*>& list, const char* name, Hook hook) {
  // Entries appended during the pass (objects made meanwhile) wait for the next frame.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    // Not started yet (attached after this frame's first-frame pass): its first-frame step
    // comes before any of these, at the start of the next frame.
    if (!b->runnable_ || !b->started_) continue;
    guarded(*b, name, [&] { hook(*b); });
  }
}

void World::run_first_frames() {
  // Index loop: a behaviour attached during this pass starts in the same pass.
  bool any_started = false;
  for (std::size_t i = 0; i < pending_start_.size(); ++i) {
    Behaviour* b = pending_start_[i];
    if (b->started_ || b->destroyed() || !b->runnable_) continue;
    b->started_ = true;
    any_started = true;
    guarded(*b, "first_frame", [&] { b->first_frame(); });
  }
  if (any_started || lists_dirty_) {
    std::erase_if(pending_start_, [](Behaviour* b) { return b->started_ || b->destroyed(); });
  }
}

void World::run_physics(float frame_time) {
  physics_accumulator_ += frame_time;
  int steps = 0;
  constexpr double kEpsilon = 1e-7;
  while (physics_accumulator_ + kEpsilon >= Time::kFixedStep && steps < Time::kMaxStepsPerFrame) {
    time_.in_physics_ = true;
    run_pass(physics_step_, "physics_step", [](Behaviour& b) { b.physics_step(Time::kFixedStep); });
    physics_->step();
    time_.in_physics_ = false;
    physics_accumulator_ -= Time::kFixedStep;
    ++steps;
  }
  // More than the step limit was owed: drop the excess rather than fall further behind.
  if (physics_accumulator_ >= Time::kFixedStep) {
    physics_accumulator_ = std::fmod(physics_accumulator_, static_cast<double>(Time::kFixedStep));
  }
  if (physics_accumulator_ < 0) physics_accumulator_ = 0;
}

void World::post_event(std::function<void()> event) {
  events_.push_back(std::move(event));
}

void World::deliver_events() {
  if (events_.empty()) return;
  events_now_.swap(events_);
  for (auto& e : events_now_) {
    try {
      e();
    } catch (...) {
      Log::failure("platform event");
    }
  }
  events_now_.clear();
}

void World::step(double real_delta) {
  time_.advance(real_delta);
  input_.begin_frame();
  deliver_events();
  run_first_frames();
  // This frame's scaled time decides, not the current scale: a time-scale change made earlier in
  // the frame (an event, a first-frame step) applies from the next frame.
  if (time_.delta_ > 0) run_physics(time_.delta_);
  deliver_clicks();
  run_pass(every_frame_, "every_frame", [](Behaviour& b) { b.every_frame(); });
  scheduler_->run_due_invocations();
  scheduler_->resume_due_routines();
  for (auto& hook : tween_hooks_)
    hook(time_.delta_, time_.unscaled_delta_);
  run_pass(after_frame_, "after_frame", [](Behaviour& b) { b.after_frame(); });
  end_frame();
}

void World::end_frame() {
  while (!pending_destroy_.empty()) {
    std::vector<Id> batch;
    batch.swap(pending_destroy_);
    for (Id id : batch) {
      // It may already be gone with an ancestor, or through destroy_immediate.
      if (SceneObject* o = resolve_object(id); o && !o->removed_) remove_object(*o);
    }
  }
  if (scenes_.pending_) {
    const int index = *scenes_.pending_;
    scenes_.pending_.reset();
    apply_scene_load(index);
  }
  if (preferences_.dirty()) preferences_.flush();
  compact_pass_lists();
  graveyard_.clear();
}

void World::compact_pass_lists() {
  if (!lists_dirty_) return;
  auto gone = [](Behaviour* b) { return b->destroyed(); };
  std::erase_if(every_frame_, gone);
  std::erase_if(after_frame_, gone);
  std::erase_if(physics_step_, gone);
  std::erase_if(pending_start_, gone);
  lists_dirty_ = false;
}

// ---------------------------------------------------------------- scenes

bool World::load_first_scene(int index) {
  if (!scenes_.entry(index)) {
    Log::warning("scene load refused: no scene with build index " + std::to_string(index));
    return false;
  }
  apply_scene_load(index);
  compact_pass_lists();
  graveyard_.clear();
  return true;
}

void World::apply_scene_load(int index) {
  const SceneEntry* entry = scenes_.entry(index);
  if (!entry) return;
  // Destroy handlers may make objects while the scene goes; those belong to the leaving scene
  // too, or their work would fire in the next one. Handlers that keep making objects round after
  // round are cut off.
  constexpr int kMaxUnloadRounds = 8;
  for (int round = 0;; ++round) {
    std::vector<SceneObject*> leaving;
    for (SceneObject* r : roots_) {
      if (!r->survives_loads_) leaving.push_back(r);
    }
    if (leaving.empty()) break;
    if (round == kMaxUnloadRounds) {
      Log::warning("scene \"" + scenes_.active_name_ +
                   "\": destroy handlers kept making objects during the unload; " +
                   std::to_string(leaving.size()) + " stay");
      break;
    }
    for (SceneObject* r : leaving) {
      if (resolve_object(r->id_) == r && !r->removed_) remove_object(*r);
    }
  }
  scheduler_->drop_dead();
  compact_pass_lists();
  scenes_.active_index_ = index;
  scenes_.active_name_ = entry->name;
  ++scenes_.load_count_;
  physics_accumulator_ = 0;

  building_scene_ = true;
  try {
    entry->build(*this);
  } catch (...) {
    Log::failure("building scene \"" + entry->name + "\"");
  }
  building_scene_ = false;
  rebuild_pass_lists();

  // Wake and enable in scene order; behaviours made by these calls wake inside them.
  std::vector<Behaviour*> waking;
  waking.swap(pending_wake_);
  std::vector<Behaviour*> ordered;
  visit_scene_order([&](SceneObject& o) {
    for (auto& c : o.components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && !b->woken_ && std::find(waking.begin(), waking.end(), b) != waking.end()) {
        ordered.push_back(b);
      }
    }
    return true;
  });
  for (Behaviour* b : ordered) {
    if (!b->destroyed() && b->object().active_in_scene()) wake_and_enable(*b);
  }
}

void World::rebuild_pass_lists() {
  every_frame_.clear();
  after_frame_.clear();
  physics_step_.clear();
  visit_scene_order([&](SceneObject& o) {
    for (auto& c : o.components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || b->destroyed()) continue;
      if (b->passes_.every_frame) every_frame_.push_back(b);
      if (b->passes_.after_frame) after_frame_.push_back(b);
      if (b->passes_.physics_step) physics_step_.push_back(b);
    }
    return true;
  });
}

void World::behaviour_routines_ended(Behaviour&) {}

void World::add_tween_hook(std::function<void(float, float)> hook) {
  tween_hooks_.push_back(std::move(hook));
}

}  // namespace engine
