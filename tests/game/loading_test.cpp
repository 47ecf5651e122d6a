/*
 * Drives the loading scene through a world in which the scenes before it are empty, so the active
 * index alone tells where a trip ended. The static fields LevelToLoad and hideAd carry the request
 * into the scene, as they do between real scenes, and each test sets them before it arrives. One
 * frame starts the scene, and waiting out its timer lets it leave. Ad requests are observed
 * through log lines, and opened links through the list the application keeps.
 */
#include "game/menu/loading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "game/menu/main_menu_script.hpp"
#include "game/scenes/build_list.hpp"
#include "level_fixture.hpp"

namespace game::test {
namespace {

constexpr float kWait = 2;
constexpr const char* kSuffix = "&referrer=utm_source=Field_Runner";
constexpr const char* kFacadeMissing = "Ads_Manager instance is missing";

class LoadingScene : public ::testing::Test {
 protected:
  LoadingScene() {
    // LevelToLoad and hideAd are static and outlive a test's world, so a value left by one test
    // would steer the next.
    reset_all_statics();
    std::vector<engine::SceneEntry> list;
    // The empty scenes fill the indices below kLoadingSceneIndex, so the loading scene lands on
    // its real index and every level number has a scene to arrive in.
    for (int i = 0; i < kLoadingSceneIndex; ++i) {
      list.push_back({"Scene" + std::to_string(i), [](engine::World&) {}});
    }
    list.push_back({"Loading", [this](engine::World& w) {
                      // Runs again on each arrival, so loading_ always refers to the component of
                      // the latest loading scene.
                      auto& o = w.create_object("Loading");
                      loading_ = &o.add<Loading>();
                      loading_->Timer = kWait;
                      o.add<LoadingScript>();
                    }});
    world.scenes().set_build_list(std::move(list));
  }
  ~LoadingScene() override { reset_all_statics(); }

  void with_facade() {
    auto& o = world.create_object("AdsManager");
    o.add<ads::Ads_Manager>();
  }
  // Arrives in the loading scene and runs its first frame.
  Loading& arrive() {
    // The non-fatal form is needed here because the ASSERT macros return void and this function
    // returns a reference.
    EXPECT_TRUE(world.load_first_scene(kLoadingSceneIndex));
    step();
    return *loading_;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      world.step(kFrame);
  }
  // A wait of 2 gives 122 frames: 120 for the timer and 2 to spare for the scene change.
  void wait_out() { step(static_cast<int>(kWait * 60) + 2); }

  engine::World world;
  Loading* loading_ = nullptr;
};

TEST_F(LoadingScene, FromTheMenuItAsksForAnAdThenLoadsTheChosenLevel) {
  MainMenuScript::LevelToLoad = 4;
  engine::LogCapture log;
  arrive();
  // With no facade the request shows as its one log line.
  EXPECT_EQ(1, log.count(kFacadeMissing));
  step(60);
  EXPECT_EQ(kLoadingSceneIndex, world.scenes().active_index()) << "left before its wait";

  wait_out();
  EXPECT_EQ(4, world.scenes().active_index());
  EXPECT_EQ(4, MainMenuScript::LevelToLoad);
  EXPECT_EQ(1, log.count(kFacadeMissing));
}

// hideAd lasts for one trip. The log spans both trips, so the count of 1 at the end belongs to the
// second.
TEST_F(LoadingScene, FromAHomeButtonItAsksForNoAdAndTheNextTripDoesAgain) {
  Loading::hideAd = true;
  MainMenuScript::LevelToLoad = 0;
  engine::LogCapture log;
  arrive();
  wait_out();
  EXPECT_EQ(kMenuSceneIndex, world.scenes().active_index());
  EXPECT_FALSE(Loading::hideAd);
  EXPECT_EQ(0, log.count(kFacadeMissing));

  MainMenuScript::LevelToLoad = 2;
  arrive();
  EXPECT_EQ(1, log.count(kFacadeMissing));
}

TEST_F(LoadingScene, UsesTheFacadeWhenThereIsOne) {
  with_facade();
  MainMenuScript::LevelToLoad = 1;
  engine::LogCapture log;
  arrive();
  wait_out();
  EXPECT_EQ(1, world.scenes().active_index());
  EXPECT_EQ(0, log.count(kMissing));
}

TEST_F(LoadingScene, ArrivingWithTimeStoppedStillLeaves) {
  world.time().set_time_scale(0);
  MainMenuScript::LevelToLoad = 9;
  arrive();
  // Checked after a single frame, before the wait, so the scene itself has restored the time scale
  // by then.
  EXPECT_EQ(1.0f, world.time().time_scale());
  wait_out();
  EXPECT_EQ(9, world.scenes().active_index());
}

TEST_F(LoadingScene, GoesToTheMenuWhenTheLevelToLoadIsNoLevel) {
  struct Case {
    int level_to_load;
    int arrives;
  };
  // 0 to 10 are accepted as they stand, 0 being the menu. The numbers on either side of that
  // range, and the largest 32-bit int, end at the menu.
  const Case cases[] = {{0, 0}, {1, 1}, {10, 10}, {-1, 0}, {11, 0}, {12, 0}, {2147483647, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level_to_load);
    MainMenuScript::LevelToLoad = c.level_to_load;
    engine::LogCapture log;
    arrive();
    wait_out();
    EXPECT_EQ(c.arrives, world.scenes().active_index());
    // The fallback is logged only when the target was replaced: 11 arrives at 0 and logs once,
    // while 0 arrives at 0 and logs nothing.
    EXPECT_EQ(c.level_to_load == c.arrives ? 0 : 1, log.count("going to the menu"));
    EXPECT_EQ(0, log.count("scene load refused"));
  }
}

TEST_F(LoadingScene, OpensOnlyStoreAndWebLinksWithTheReferrer) {
  struct Case {
    const char* link;
    bool opens;
  };
  const Case cases[] = {
      {"market://details?id=com.example.game", true},
      {"https://example.org/game?id=1", true},
      {"http://example.org/game?id=1", true},
      {"HTTPS://example.org/a", true},
      {"Market://details?id=x", true},
      {"", false},
      {"example.org/game", false},
      {"file:///etc/passwd?", false},
      {"javascript:alert(1)", false},
      {"intent://details#Intent;end", false},
      {"-http://example.org", false},
      {" https://example.org", false},
      {"https//example.org:80/", false},
      {"; rm -rf ~ #http://", false},
  };
  arrive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The list of opened links grows over the whole loop, so each case is measured against the
    // size before its own call.
    const std::size_t before = world.application().opened_urls().size();
    engine::LogCapture log;
    loading_->OnGetMoreGames(c.link);
    const auto& urls = world.application().opened_urls();
    if (c.opens) {
      // Fatal, because back() on an empty vector would be undefined behaviour.
      ASSERT_EQ(before + 1, urls.size());
      EXPECT_EQ(std::string(c.link) + kSuffix, urls.back());
      EXPECT_EQ(0, log.count("not opening"));
    } else {
      EXPECT_EQ(before, urls.size());
      EXPECT_EQ(1, log.count("not opening"));
    }
  }
}

}  // namespace
}  // namespace game::test
