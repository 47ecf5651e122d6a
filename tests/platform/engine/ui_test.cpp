// UI widgets: which clicks reach a button, what a click runs, and image fill amounts.

#include "platform/engine/ui.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/engine/world.hpp"
#include "probe.hpp"
#include "support/named_cases.hpp"

namespace engine::test {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks that a click sent by object path is delivered in the next frame, and only to a button
// that can be reached, then runs the handlers bound to it. The fixture builds a canvas, a panel
// and a button nested in that order, and binds a recording probe so that deliveries show in the
// journal. Cases spoil one condition at a time and compare both the query and the delivery. Image
// fill amounts are tested separately, without a world.
constexpr const char* kPath = "GameCanvas/PausePanel/Continue";

// A canvas with a panel holding a button whose click pings the probe "Handler".
class Ui : public EngineTest {
 public:
  // Each initializer uses objects made by earlier ones: the panel needs the canvas object, the
  // button object the panel.
  Ui()
      : canvas_object(object("GameCanvas")),
        canvas(canvas_object.add<Canvas>()),
        panel(object("PausePanel", &canvas_object)),
        button_object(object("Continue", &panel)),
        button(button_object.add<Button>()),
        handler(probe("Handler")) {
    button.on_click(handler, &Probe::Ping);
    // Drops the probe's wake and enable entries.
    take(journal);
  }

  // Members are initialized in the order declared here, so this order must keep parents before
  // children.
  SceneObject& canvas_object;
  Canvas& canvas;
  SceneObject& panel;
  SceneObject& button_object;
  Button& button;
  Probe& handler;
};

struct ClickCase {
  const char* name;
  void (*arrange)(Ui& t);
  bool reaches;
  // A case that moves the button elsewhere needs its own path, since the path follows the
  // hierarchy.
  const char* path = kPath;
};

class Click : public Ui, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Click, ReachesAButtonOnlyWhenInteractableAndActiveUnderAnEnabledCanvas) {
  const ClickCase& c = GetParam();
  c.arrange(*this);
  // Asked right after the arrangement, with no frame between, so a button whose destruction is
  // merely requested must already count as out of reach.
  EXPECT_EQ(c.reaches, world.can_click(c.path));
  // Sent even when the query says no, to show that such a click is dropped and not kept for later.
  world.click(c.path);
  EXPECT_THAT(only(journal, "Handler.Ping"), IsEmpty()) << "not inside the call";
  step();
  EXPECT_EQ(c.reaches ? 1u : 0u, only(take(journal), "Handler.Ping").size());
  step();
  EXPECT_THAT(only(journal, "Handler.Ping"), IsEmpty()) << "one click, one delivery";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Click,
    ::testing::Values(
        ClickCase{"Reaches", [](Ui&) {}, true},
        ClickCase{"ReachesWhilePaused", [](Ui& t) { t.world.time().set_time_scale(0); }, true},
        ClickCase{"ReachesWithTheCanvasOnTheButtonsOwnObject",
                  [](Ui& t) {
                    // The outer canvas is off, so only the one on the button's own object can make
                    // it reachable.
                    t.canvas.enabled = false;
                    t.button_object.add<Canvas>();
                  },
                  true},
        ClickCase{"NotWhenNotInteractable", [](Ui& t) { t.button.interactable = false; }, false},
        ClickCase{"NotWhenTheButtonIsInactive", [](Ui& t) { t.button_object.set_active(false); },
                  false},
        ClickCase{"NotWhenAParentIsInactive", [](Ui& t) { t.panel.set_active(false); }, false},
        ClickCase{"NotWhenTheCanvasIsDisabled", [](Ui& t) { t.canvas.enabled = false; }, false},
        ClickCase{"NotWithoutACanvasAbove",
                  [](Ui& t) { t.button_object.set_parent(&t.object("Loose")); }, false,
                  "Loose/Continue"},
        ClickCase{"NotWhenTheButtonIsBeingDestroyed",
                  [](Ui& t) { t.world.destroy(t.button_object); }, false},
        ClickCase{"NotWhenThePathLeadsNowhere", [](Ui&) {}, false, "GameCanvas/Continue"}),
    test_support::CaseName{});

TEST_F(Ui, AClickThatReachesNoButtonIsLogged) {
  panel.set_active(false);
  world.click(kPath);
  step();
  EXPECT_TRUE(log.contains("ignored"));
}

// The first click is delivered in the frame that also removes the handler's object, the second
// when it is long gone. Neither may call it or log an error.
TEST_F(Ui, AHandlerWhoseBehaviourIsGoneDoesNothing) {
  world.destroy(handler.object());
  world.click(kPath);
  step();
  EXPECT_THAT(only(journal, "Handler.Ping"), IsEmpty());
  world.click(kPath);
  step();
  EXPECT_THAT(only(journal, "Handler.Ping"), IsEmpty());
  EXPECT_EQ(0, errors());
}

TEST_F(Ui, HandlersRunInBindingOrderWithTheirTextArgument) {
  Probe& other = probe("Other");
  button.on_click(other, &Probe::Say, "left");
  // The same probe is bound twice with different methods, so order can't be mistaken for grouping
  // by receiver.
  button.on_click(handler, &Probe::Say, "right");
  // Gets the first-frame steps out of the way; zero time also keeps physics steps out of the
  // journal.
  step(1, 0);
  take(journal);
  world.click(kPath);
  // Two clicks before one frame: each runs the whole list, and both finish before the every-frame
  // steps.
  world.click(kPath);
  step(1, 0);
  EXPECT_THAT(take(journal),
              ElementsAre("Handler.Ping", "Other.Say(left)", "Handler.Say(right)", "Handler.Ping",
                          "Other.Say(left)", "Handler.Say(right)", "Handler.every_frame",
                          "Other.every_frame", "Handler.after_frame", "Other.after_frame"));
}

TEST(Image, FillAmountIsClampedToZeroToOneAndReadBackAsStored) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // A NaN compares false with everything, so a clamp made only of "below 0" and "above 1" tests
  // would let it through; 0 is expected instead.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float set, read;
  } cases[] = {{-0.5f, 0}, {0, 0},    {0.25f, 0.25f}, {1, 1},
               {1.5f, 1},  {kInf, 1}, {-kInf, 0},     {kNaN, 0}};
  for (const auto& c : cases) {
    Image image;
    image.set_fill_amount(c.set);
    // Exact comparison is fitting, as the values are stored unchanged or replaced by a bound; a
    // stored NaN would fail it.
    EXPECT_EQ(c.read, image.fill_amount()) << "set " << c.set;
  }
}

}  // namespace
}  // namespace engine::test
