/*
 * Defines a goal zone once and specialises it by data. The base class holds the hooks and reaches
 * its before object, after object and flag through three virtual accessors; a subclass supplies
 * these and passes its name and the tag it reacts to. The named public fields stay in the
 * subclasses, so each zone keeps its own set.
 */
#pragma once

#include "platform/engine/behaviour.hpp"
#include "platform/engine/handle.hpp"
#include "platform/engine/missing_refs.hpp"
#include "platform/engine/ui.hpp"

namespace game {

class General;

// What the five goal-zone behaviours share: when the right part of the vehicle stays in the zone,
// hide the marker, swap the before object for the after object and complete the level, on every
// physics step of the stay. Each behaviour names its own fields and says which ones these are.
class DeliveryTrigger : public engine::Behaviour {
 public:
  engine::ObjectRef MainCamera;
  engine::ObjectRef SecondryCamera;
  // wake() overwrites this with the object found by the Player tag.
  engine::ObjectRef PlayerVehicle;
  float Timer = 0;
  float Timer2 = 2;
  engine::Handle<engine::Image> ProgressBar;

  void wake() override;
  void first_frame() override;
  void on_trigger_stay(engine::Collider& Tractor) override;
  void on_trigger_exit(engine::Collider& Tractor) override;

 protected:
  // Both pointers should be string literals or live as long: tag_ keeps the pointer, not a copy of
  // the text.
  DeliveryTrigger(const char* name, const char* tag) : tag_(tag), missing_(name) {}
  // Shown by first_frame() and hidden on delivery; after() is the reverse.
  virtual engine::ObjectRef& before() = 0;
  virtual engine::ObjectRef& after() = 0;
  // True from a matching stay until the matching exit.
  virtual bool& flag() = 0;

 private:
  void set_active(const engine::ObjectRef& ref, bool active, const char* field);

  const char* tag_;
  engine::Handle<General> general;
  engine::MissingRefs missing_;
};

class TrolleyScript : public DeliveryTrigger {
 public:
  TrolleyScript() : DeliveryTrigger("TrolleyScript", "Player") {}
  engine::ObjectRef TrolleyToAttach;
  engine::ObjectRef TrolleyAttached;
  bool _isAttach = false;

 protected:
  engine::ObjectRef& before() override { return TrolleyToAttach; }
  engine::ObjectRef& after() override { return TrolleyAttached; }
  bool& flag() override { return _isAttach; }
};

// A delivery by the tractor: the loaded logs give way to the unloaded ones.
class FinalColliderScript : public DeliveryTrigger {
 public:
  // Set in the body because Timer2 belongs to the base, whose default of 2 is already in place by
  // then.
  FinalColliderScript() : DeliveryTrigger("FinalColliderScript", "Player") { Timer2 = 1.5f; }
  engine::ObjectRef LogsUnLoaded;
  engine::ObjectRef LogsLoaded;
  bool _isLoad = false;

 protected:
  engine::ObjectRef& before() override { return LogsLoaded; }
  engine::ObjectRef& after() override { return LogsUnLoaded; }
  bool& flag() override { return _isLoad; }
};

// DrumToUnLoad is the after object here, whereas BagsToUnLoad in SandBagUnloadFinalScript is the
// before object.
class OilDrumFinalColliderScript : public DeliveryTrigger {
 public:
  OilDrumFinalColliderScript() : DeliveryTrigger("OilDrumFinalColliderScript", "Player") {}
  engine::ObjectRef DrumToUnLoad;
  engine::ObjectRef DrumLoaded;
  bool _isLoad = false;

 protected:
  engine::ObjectRef& before() override { return DrumLoaded; }
  engine::ObjectRef& after() override { return DrumToUnLoad; }
  bool& flag() override { return _isLoad; }
};

// Reacts to the Trailer tag, so a collider tagged Player does not complete this zone.
class SandBagFinalCollider : public DeliveryTrigger {
 public:
  SandBagFinalCollider() : DeliveryTrigger("SandBagFinalCollider", "Trailer") {}
  engine::ObjectRef BagsToLoad;
  engine::ObjectRef BagsLoaded;
  bool _isLoad = false;

 protected:
  engine::ObjectRef& before() override { return BagsToLoad; }
  engine::ObjectRef& after() override { return BagsLoaded; }
  bool& flag() override { return _isLoad; }
};

// Also waits for the trailer, but swaps in the unloaded bags.
class SandBagUnloadFinalScript : public DeliveryTrigger {
 public:
  SandBagUnloadFinalScript() : DeliveryTrigger("SandBagUnloadFinalScript", "Trailer") {}
  engine::ObjectRef BagsToUnLoad;
  engine::ObjectRef BagsUnLoaded;
  bool _isLoad = false;

 protected:
  engine::ObjectRef& before() override { return BagsToUnLoad; }
  engine::ObjectRef& after() override { return BagsUnLoaded; }
  bool& flag() override { return _isLoad; }
};

}  // namespace game
