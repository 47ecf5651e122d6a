/*
 * Puts the ad layer's two singletons, its store links and its interstitial request through their
 * public calls. The singleton tests walk a table whose rows pair a way to add the behaviour with a
 * way to read its static instance, so both types answer to one contract: the first one survives
 * scene loads and a later copy vanishes. That instance is static, so the fixtures clear it around
 * each test and the table loops clear it again for each row. The link tests differ in whether an
 * engine world exists when the static calls are made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/admob_script.hpp"
#include "ads/ads_manager.hpp"
#include "ads/banner_at_top.hpp"
#include "ads/qm_globals.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/world.hpp"

namespace ads {
namespace {

constexpr double kFrame = 1.0 / 60;

// Static state outlasts a test's world. What one test leaves, such as the bundle id that a link
// test empties, would otherwise carry over into the next.
void reset_all_statics() {
  Ads_Manager::reset_statics();
  BannerAtTop::reset_statics();
  QmGlobals::reset_statics();
}

int objects_named(const engine::World& world, std::string_view name) {
  int n = 0;
  // Returning true keeps the walk going to the end, so duplicates are counted where a lookup by
  // name would stop at one.
  world.visit_scene_order([&](engine::SceneObject& o) {
    n += o.name() == name;
    return true;
  });
  return n;
}

// A singleton of the ad layer: the facade or the house banner.
struct Singleton {
  const char* name;
  std::function<engine::Behaviour&(engine::SceneObject&)> add;
  std::function<engine::Behaviour*()> instance;
};

// The casts to the shared base give both rows one signature and let a test compare the instance
// with the address that `add` returned.
const Singleton kSingletons[] = {
    {"Ads_Manager",
     [](engine::SceneObject& o) -> engine::Behaviour& { return o.add<Ads_Manager>(); },
     [] { return static_cast<engine::Behaviour*>(Ads_Manager::Instance.get()); }},
    {"BannerAtTop",
     [](engine::SceneObject& o) -> engine::Behaviour& { return o.add<BannerAtTop>(); },
     [] { return static_cast<engine::Behaviour*>(BannerAtTop::Instance.get()); }},
};

class AdSingleton : public ::testing::Test {
 protected:
  AdSingleton() { reset_all_statics(); }
  ~AdSingleton() override { reset_all_statics(); }

  // Scene 0 holds the singleton (beneath a root, as a scene might nest it); scene 1 does not.
  void use_build_list(const Singleton& s) {
    // The builders run when their scene is loaded, after this function has returned. They may hold
    // `s` by reference because the rows have static storage.
    world.scenes().set_build_list({
        {"Boot",
         [&s](engine::World& w) {
           auto& root = w.create_object("Services");
           s.add(w.create_object("Ads", &root));
         }},
        {"Level", [](engine::World& w) { w.create_object("LevelMarker"); }},
    });
  }
  void load(int index) {
    world.scenes().load(index);
    world.step(kFrame);
    world.step(kFrame);
  }

  engine::World world;
};

TEST_F(AdSingleton, TheFirstOneIsKeptAcrossSceneLoads) {
  for (const Singleton& s : kSingletons) {
    SCOPED_TRACE(s.name);
    reset_all_statics();
    use_build_list(s);
    ASSERT_TRUE(world.load_first_scene(0));
    engine::Behaviour* kept = s.instance();
    ASSERT_NE(nullptr, kept);

    load(1);
    EXPECT_EQ(kept, s.instance());
    EXPECT_EQ(1, objects_named(world, "Ads"));
    EXPECT_NE(nullptr, world.find("LevelMarker"));

    // Back to the scene that holds one: its copy is gone, the kept one stays.
    load(0);
    EXPECT_EQ(kept, s.instance());
    EXPECT_EQ(1, objects_named(world, "Ads"));
    EXPECT_TRUE(kept->runnable());
    // The rows share one world and the kept object survives scene loads, so the next row would
    // count it as a second "Ads". Destroying the parent, where there still is one, takes the child
    // along.
    world.destroy_immediate(kept->object().parent() ? *kept->object().parent() : kept->object());
  }
}

TEST_F(AdSingleton, ALaterCopyIsGoneWithinItsOwnWakeUp) {
  for (const Singleton& s : kSingletons) {
    SCOPED_TRACE(s.name);
    reset_all_statics();
    auto& first = world.create_object("First");
    engine::Behaviour& kept = s.add(first);
    ASSERT_EQ(&kept, s.instance());

    auto& copy = world.create_object("Copy");
    // The weak handle must be taken before `add`, which destroys the object; after that the plain
    // reference `copy` may not be used.
    const engine::ObjectRef copy_ref = copy;
    s.add(copy);
    EXPECT_FALSE(copy_ref.present()) << "the copy waited for the end of the frame";
    EXPECT_EQ(&kept, s.instance());
    // A frame later the instance must still be the first one: the end of a copy may not clear or
    // replace it.
    world.step(kFrame);
    EXPECT_EQ(&kept, s.instance());
    world.destroy_immediate(first);
  }
}

TEST_F(AdSingleton, OnlyTheKeptFacadeKeepsTheScreenAwake) {
  use_build_list(kSingletons[0]);
  ASSERT_TRUE(world.load_first_scene(0));
  world.step(kFrame);
  EXPECT_EQ(engine::Screen::kNeverSleep, world.screen().sleep_timeout());

  // The value 30 serves as a marker. Loading scene 0 again builds a second facade, and if that one
  // lived to its first frame it would put kNeverSleep back.
  world.screen().set_sleep_timeout(30);
  load(0);
  EXPECT_EQ(30, world.screen().sleep_timeout()) << "a destroyed copy reached its first frame";
}

class StoreLinks : public ::testing::Test {
 protected:
  StoreLinks() { reset_all_statics(); }
  ~StoreLinks() override { reset_all_statics(); }
};

TEST_F(StoreLinks, RateAndMoreOpenTheStorePagesOfTheGameAndThePublisher) {
  engine::World world;
  const std::string bundle = QmGlobals::BundleId;
  ASSERT_FALSE(bundle.empty());
  ASSERT_FALSE(QmGlobals::DeveloperAccount.empty());
  QmGlobals::RateGame();
  QmGlobals::MoreGame();
  // `bundle` is a copy, so it keeps the id while the static is emptied. The third link must then
  // still be opened, ending right after "id=".
  QmGlobals::BundleId.clear();
  QmGlobals::RateGame();
  EXPECT_EQ((std::vector<std::string>{"market://details?id=" + bundle,
                                      "market://developer?id=" + QmGlobals::DeveloperAccount,
                                      "market://details?id="}),
            world.application().opened_urls());
}

// No world is made here, so the static calls find nothing to open a link with, and one log line
// for each takes its place.
TEST_F(StoreLinks, WithoutAnEngineTheLinkIsLoggedAndNotOpened) {
  engine::LogCapture log;
  QmGlobals::RateGame();
  QmGlobals::MoreGame();
  EXPECT_EQ(1, log.count("no engine to open market://details?id="));
  EXPECT_EQ(1, log.count("no engine to open market://developer?id="));
}

TEST(Interstitial, ARequestIsLoggedWithItsDelay) {
  struct Case {
    float delay;
    const char* line;
  };
  const Case cases[] = {{0.5f, "interstitial requested in 0.50 s"},
                        {1.25f, "interstitial requested in 1.25 s"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    // A capture made anew for each row lets the check demand exactly one line, with nothing left
    // from the row before.
    engine::LogCapture log;
    AdmobScript::s_ShowInterstitial(c.delay);
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_EQ(c.line, log.lines()[0].text);
  }
}

}  // namespace
}  // namespace ads
