// Weak handles to objects and components: present while their target is, nullptr after.

#include "platform/engine/handle.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/engine/world.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

// How a target goes away.
struct GoneCase {
  const char* name;
  void (*end)(EngineTest& t, SceneObject& target);
  // Whether handles still resolve right after `end` returns. True for removals that wait for the
  // end of the frame, false for those done inside the call.
  bool present_until_frame_end;
};

class HandleTarget : public EngineTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(HandleTarget, GoneMeansNullptrForTheObjectItsComponentsAndItsSubtree) {
  // The target is built by a scene rather than directly in the test, so that the case that loads
  // "Two" has a scene to unload.
  world.scenes().set_build_list({{"One",
                                  [this](World&) {
                                    SceneObject& parent = object("Parent");
                                    probe("Target", &parent);
                                    // The child gives the target a subtree. No case removes it by
                                    // name, so its handle can only go empty along with the target.
                                    probe("Child", world.find("Target"));
                                  }},
                                 {"Two", [](World&) {}}});
  ASSERT_TRUE(world.load_first_scene(0));
  SceneObject& target = *world.find("Target");
  const ObjectRef object_ref = target.handle();
  const Handle<Probe> probe_ref = target.get<Probe>();
  const Handle<Behaviour> behaviour_ref = probe_ref;  // upcast keeps the same target
  const ObjectRef child_ref = world.find("Child");
  ASSERT_EQ(&target, object_ref.get());
  ASSERT_EQ(target.get<Probe>(), behaviour_ref.get());

  GetParam().end(*this, target);
  const bool expected = GetParam().present_until_frame_end;
  EXPECT_EQ(expected, object_ref.present());
  EXPECT_EQ(expected, probe_ref.present());
  EXPECT_EQ(expected, child_ref.present());
  // Carries out the removals that were put off. From here on every case must give the same result.
  step();
  EXPECT_EQ(nullptr, object_ref.get());
  EXPECT_EQ(nullptr, probe_ref.get());
  EXPECT_EQ(nullptr, behaviour_ref.get());
  EXPECT_EQ(nullptr, child_ref.get());
  EXPECT_FALSE(object_ref);
}

// The two immediate variants are the only ones that expect false. Loading another scene counts as
// deferred, since the old objects live until the step.
INSTANTIATE_TEST_SUITE_P(
    Engine, HandleTarget,
    ::testing::Values(
        GoneCase{"Destroyed", [](EngineTest& t, SceneObject& o) { t.world.destroy(o); }, true},
        GoneCase{"DestroyedImmediately",
                 [](EngineTest& t, SceneObject& o) { t.world.destroy_immediate(o); }, false},
        GoneCase{"ParentDestroyed",
                 [](EngineTest& t, SceneObject& o) { t.world.destroy(*o.parent()); }, true},
        GoneCase{"ParentDestroyedImmediately",
                 [](EngineTest& t, SceneObject& o) { t.world.destroy_immediate(*o.parent()); },
                 false},
        GoneCase{"SceneUnloaded", [](EngineTest& t, SceneObject&) { t.world.scenes().load("Two"); },
                 true}),
    test_support::CaseName{});

class Handles : public EngineTest {};

TEST_F(Handles, ThatWereNeverSetGiveNullptr) {
  EXPECT_EQ(nullptr, ObjectRef().get());
  EXPECT_EQ(nullptr, Handle<Probe>(nullptr).get());
  // The cast makes this a typed null pointer, which can select a different constructor from the
  // bare nullptr above.
  EXPECT_EQ(nullptr, Handle<Probe>(static_cast<Probe*>(nullptr)).get());
  EXPECT_FALSE(Handle<Behaviour>().present());
}

TEST_F(Handles, ToAFreedSlotNeverResolveToItsNextOccupant) {
  SceneObject& old_object = probe("Old").object();
  const ObjectRef old_ref = old_object.handle();
  const Handle<Probe> old_probe = old_object.get<Probe>();
  world.destroy_immediate(old_object);
  step();  // the memory is freed; the slots are free for reuse
  // Several new objects and probes follow the one of each that was removed, which gives the freed
  // slots the chance to be filled again.
  for (int i = 0; i < 4; ++i)
    probe("New" + std::to_string(i));
  EXPECT_EQ(nullptr, old_ref.get());
  EXPECT_EQ(nullptr, old_probe.get());
  const ObjectRef new_ref = world.find("New0")->handle();
  // The two handles must differ even if New0 sits in the slot that Old had.
  EXPECT_FALSE(new_ref == old_ref);
  EXPECT_NE(nullptr, new_ref.get());
}

TEST(HandlesWithoutAWorld, GiveNullptr) {
  ObjectRef ref;
  Handle<Behaviour> behaviour;
  {
    // Locals are destroyed in reverse order, so the journal handed to the probe outlives the world
    // that owns the probe.
    Journal journal;
    World world;
    SceneObject& o = world.create_object("O");
    behaviour = &o.add<Probe>(journal, "O");
    ref = o.handle();
    ASSERT_TRUE(ref.present());
    ASSERT_TRUE(behaviour.present());
  }
  // With no current world there is nothing to look a handle up in, and get() must still return
  // nullptr rather than fail.
  EXPECT_EQ(nullptr, World::current());
  EXPECT_EQ(nullptr, ref.get());
  EXPECT_EQ(nullptr, behaviour.get());
}

// A class static may keep a handle from one world into the next (two runs in one process).
TEST(HandlesFromAnEarlierWorld, NeverResolveInALaterOne) {
  // Declared ahead of both worlds, since probes in each of them are given this journal.
  Journal journal;
  ObjectRef ref;
  Handle<Behaviour> behaviour;
  {
    World first;
    SceneObject& o = first.create_object("Kept");
    behaviour = &o.add<Probe>(journal, "Kept");
    ref = o.handle();
  }
  World second;
  // The same slots filled again in the same order.
  SceneObject& o = second.create_object("New");
  o.add<Probe>(journal, "New");
  // The slots match those of the first world, so nullptr here means that a handle also tells one
  // world from another.
  EXPECT_EQ(nullptr, ref.get());
  EXPECT_EQ(nullptr, behaviour.get());
}

}  // namespace
}  // namespace engine::test
