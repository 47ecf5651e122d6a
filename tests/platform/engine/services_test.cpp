/*
 * Checks the engine services that work without a world, each on objects the test creates itself.
 * Messages are observed through a log capture that is alive during the calls, and random draws
 * through a second generator with the same seed, which reveals whether a call used up a number.
 * Key presses become visible only after a frame has begun, so the input tests alternate presses
 * and frame starts. The tests for opening addresses put a small script in place of the system's
 * opener, wait for its output file and then collect the finished process. Environment variables
 * changed on the way are put back by a scoped helper.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/application.hpp"
#include "platform/engine/input.hpp"
#include "platform/engine/log.hpp"
#include "platform/engine/quality.hpp"
#include "platform/engine/random.hpp"
#include "platform/engine/screen.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- Log ----

TEST(Log, AFailureNamesWhatFailedWithTheReasonOfAStdException) {
  // One exception has a message and the other is a plain int, for which the line ends after
  // "failed" with no colon.
  const struct {
    std::function<void()> thrower;
    const char* line;
  } cases[] = {
      {[] { throw std::runtime_error("boom"); }, "invocation Ping failed: boom"},
      {[] { throw 7; }, "invocation Ping failed"},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the count at one line.
    LogCapture log;
    try {
      c.thrower();
    } catch (...) {
      // The call passes only the name of what failed, so the reason has to come from the exception
      // being handled. It must therefore be made inside the catch block.
      Log::failure("invocation Ping");
    }
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_EQ(LogLevel::Error, log.lines()[0].level);
    EXPECT_EQ(c.line, log.lines()[0].text);
  }
}

// ---- Random ----

std::vector<int> draws(Random& random, int min, int max, int count) {
  // Advances the generator it is given, so two calls in a row continue one sequence and do not
  // repeat it.
  std::vector<int> out;
  for (int i = 0; i < count; ++i)
    out.push_back(random.range(min, max));
  return out;
}

TEST(Random, IntRangeIncludesMinExcludesMax) {
  struct Case {
    int min, max;
  };
  // The ranges cover a single value, negative bounds, a range across zero and the top of int,
  // where INT_MAX itself must stay excluded.
  const Case cases[] = {{0, 1}, {0, 3}, {-5, -2}, {-3, 3}, {INT_MAX - 2, INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    Random random(7);
    std::set<int> seen;
    // The widest range here has six values, so 500 draws leave practically no chance of missing
    // one, and the fixed seed makes the outcome the same on each run.
    for (int v : draws(random, c.min, c.max, 500)) {
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // The number of possible values is max - min, for example 3 - (-3) = 6, because max is left
    // out.
    EXPECT_EQ(static_cast<std::size_t>(c.max - c.min), seen.size()) << "some value never drawn";
  }
}

// The width of this range, INT_MAX - INT_MIN, does not fit in an int, so range has to work it out
// in a wider or unsigned type. Values on both sides of zero show that the result did not collapse
// into one half.
TEST(Random, FullIntRangeStaysInsideAndVaries) {
  Random random(3);
  const std::vector<int> values = draws(random, INT_MIN, INT_MAX, 200);
  const std::set<int> distinct(values.begin(), values.end());
  // Allows for a few repeats among 200 draws but not for a short cycle.
  EXPECT_GT(distinct.size(), 190u);
  EXPECT_EQ(0u, distinct.count(INT_MAX));
  EXPECT_LT(*distinct.begin(), 0);
  EXPECT_GT(*distinct.rbegin(), 0);
}

TEST(Random, EmptyIntRangeReturnsMinAndConsumesNothing) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {{5, 5}, {7, 3}, {-1, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    // The twin makes no empty draw. If its next number equals that of the first generator, the
    // empty range took nothing from the sequence.
    Random random(11), twin(11);
    EXPECT_EQ(c.min, random.range(c.min, c.max));
    EXPECT_EQ(twin.range(0, 1000), random.range(0, 1000));

    // The same rule holds for a script: the 4 must still be there for the next range that is not
    // empty.
    random.script({4});
    EXPECT_EQ(c.min, random.range(c.min, c.max));
    EXPECT_EQ(4, random.range(0, 10));
  }
}

// The same seed gives the same 20 numbers in another object, and seeding again restarts a
// generator that has already moved on.
TEST(Random, SeedDecidesTheSequence) {
  Random a(42), b(42), other(43);
  const std::vector<int> first = draws(a, 0, 1000000, 20);
  EXPECT_EQ(first, draws(b, 0, 1000000, 20));
  EXPECT_NE(first, draws(other, 0, 1000000, 20));
  a.seed(42);
  EXPECT_EQ(first, draws(a, 0, 1000000, 20));
}

TEST(Random, SequenceIsFixedForEveryPlatform) {
  // Recorded runs replay only if these never change; they come from integer arithmetic alone.
  Random random(42);
  // The float checks below continue from these eight draws, so adding, removing or reordering a
  // draw changes the values they must expect.
  EXPECT_EQ((std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7}), draws(random, 0, 100, 8));
  EXPECT_FLOAT_EQ(0.761374414f, random.value());
  EXPECT_FLOAT_EQ(0.166698694f, random.range(-1.0f, 1.0f));
}

// Some generator designs, such as xorshift, stay at zero for good when their state starts at zero,
// so this seed needs its own check.
TEST(Random, SeedZeroStillVaries) {
  Random random(0);
  const std::vector<int> values = draws(random, 0, 1000000, 50);
  EXPECT_GT(std::set<int>(values.begin(), values.end()).size(), 45u);
}

TEST(Random, FloatsStayWithinInclusiveBounds) {
  struct Case {
    float min, max;
  };
  // Both bounds may be returned, and they may come in either order, as in {2, -2}. Near 1e6
  // neighbouring floats are 0.0625 apart, so rounding could push a result over a bound. In {5, 5}
  // the only allowed value is 5.
  const Case cases[] = {{0, 1}, {0.1f, 0.7f}, {-3, -2}, {2, -2}, {1e6f, 1e6f + 1}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
    Random random(5);
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // Each extreme starts at the opposite end, so the first draw replaces both unless it lies on a
    // bound.
    float seen_lo = hi, seen_hi = lo;
    for (int i = 0; i < 2000; ++i) {
      const float v = random.range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen_lo = std::min(seen_lo, v);
      seen_hi = std::max(seen_hi, v);
    }
    // Spread over the whole range, not bunched at one end.
    EXPECT_LE(seen_lo, lo + (hi - lo) * 0.01f);
    // For 0 to 1 this asks for a draw of at least 0.99, and the check before it for one of at most
    // 0.01. When the bounds are equal, both come down to 5 against 5.
    EXPECT_GE(seen_hi, hi - (hi - lo) * 0.01f);
  }
}

// Both ends are allowed here, so 1.0 is a valid result and callers cannot count on a value below
// it.
TEST(Random, ValueIsInUnitInterval) {
  Random random(9);
  for (int i = 0; i < 2000; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(Random, ScriptedDrawsComeFirstThenTheGeneratorContinues) {
  Random random(21), twin(21);
  // Scripted numbers answer integer draws in order, and each one here fits the range it is later
  // drawn for, so no warning is involved.
  random.script({3, -7, 42});
  EXPECT_TRUE(random.scripted());
  EXPECT_EQ(3, random.range(0, 10));
  // Float draws come from the generator and leave the script alone.
  EXPECT_EQ(twin.value(), random.value());
  EXPECT_EQ(-7, random.range(-10, 0));
  EXPECT_EQ(42, random.range(0, 100));
  EXPECT_FALSE(random.scripted());
  // The twin has made a single float draw and no integer draws. Equal sequences from here on prove
  // that the three scripted answers did not advance the generator.
  EXPECT_EQ(draws(twin, 0, 1000, 10), draws(random, 0, 1000, 10));
}

// The second script drops the unused 2 and 3 instead of queueing behind them. Seeding touches only
// the generator, so the 9 is still delivered afterwards.
TEST(Random, NewScriptReplacesTheRestAndSurvivesReseeding) {
  Random random;
  random.script({1, 2, 3});
  EXPECT_EQ(1, random.range(0, 10));
  random.script({9});
  random.seed(5);
  EXPECT_EQ(9, random.range(0, 10));
  EXPECT_FALSE(random.scripted());
  random.script({});
  EXPECT_FALSE(random.scripted());
}

// The scripted number wins over the range: 10 is returned unclamped for [0, 10), since the upper
// bound is excluded, and one warning is logged. The 2 fits, so the total stays at one line.
TEST(Random, ScriptedDrawOutsideTheRangeIsReturnedAndWarned) {
  LogCapture log;
  Random random;
  random.script({10, 2});
  EXPECT_EQ(10, random.range(0, 10));
  EXPECT_EQ(2, random.range(0, 10));
  EXPECT_EQ(1, log.count("scripted draw 10 outside [0, 10)"));
  EXPECT_EQ(1u, log.lines().size());
}

// ---- Quality and Screen ----

TEST(Quality, OutOfRangeLevelIsIgnored) {
  Quality quality;
  quality.set_level(2);
  // kCount is the first invalid level, as levels run from 0 to kCount - 1. A bad value is ignored
  // and not clamped, so the level stays at 2.
  for (int bad : {-1, Quality::kCount, 100}) {
    quality.set_level(bad);
    EXPECT_EQ(2, quality.level()) << "level " << bad;
  }
  quality.set_level(0);
  EXPECT_EQ(0, quality.level());
  quality.set_level(Quality::kCount - 1);
  EXPECT_EQ(Quality::kCount - 1, quality.level());
  // The constructor has no earlier level to keep, so a bad value gives the highest level instead.
  EXPECT_EQ(Quality::kCount - 1, Quality(-3).level());
}

TEST(Quality, NamesEveryLevel) {
  const char* expected[] = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  // Stops the test if the number of levels changes, because the loop below would otherwise read
  // past the end of the array.
  ASSERT_EQ(Quality::kCount, static_cast<int>(std::size(expected)));
  for (int level = 0; level < Quality::kCount; ++level) {
    EXPECT_STREQ(expected[level], Quality::name(level));
  }
  EXPECT_STREQ("Unknown", Quality::name(-1));
  EXPECT_STREQ("Unknown", Quality::name(Quality::kCount));
}

// A rejected setting leaves the last accepted one in force. The special value for never sleeping
// is accepted, while 0 and -3 are not.
TEST(Screen, RejectsImpossibleSettings) {
  Screen screen;
  EXPECT_EQ(Screen::kSystemSetting, screen.sleep_timeout());
  EXPECT_EQ(1920, screen.width());
  EXPECT_EQ(1080, screen.height());

  screen.set_sleep_timeout(Screen::kNeverSleep);
  for (int bad : {0, -3})
    screen.set_sleep_timeout(bad);
  EXPECT_EQ(Screen::kNeverSleep, screen.sleep_timeout());
  screen.set_sleep_timeout(30);
  EXPECT_EQ(30, screen.sleep_timeout());

  screen.set_size(800, 600);
  // One side that is zero or negative is enough to refuse the call, so the 800 by 600 set before
  // remains.
  screen.set_size(0, 600);
  screen.set_size(800, -1);
  EXPECT_EQ(800, screen.width());
  EXPECT_EQ(600, screen.height());
}

// ---- Input ----

TEST(Input, KeyIsDownOnlyInTheFrameAfterThePress) {
  // A press is held back until begin_frame, which makes it visible for one frame and drops it at
  // the next. Code that runs within a frame therefore sees a steady answer.
  Input input;
  input.press_key("space");
  EXPECT_FALSE(input.key_down("space")) << "down before the frame started";
  input.begin_frame();
  EXPECT_TRUE(input.key_down("space"));
  // Pressed again during the frame: down again next frame, not lost by the frame switch.
  input.press_key("space");
  input.begin_frame();
  EXPECT_TRUE(input.key_down("space"));
  input.begin_frame();
  EXPECT_FALSE(input.key_down("space"));

  // Two presses before the same frame merge into one. They are not spread over two frames, so the
  // key is up again after the next begin_frame.
  input.press_key("a");
  input.press_key("a");
  input.begin_frame();
  EXPECT_TRUE(input.key_down("a"));
  input.begin_frame();
  EXPECT_FALSE(input.key_down("a"));
}

TEST(Input, NamesAndCodesAreTheSameKeys) {
  struct Case {
    const char* name;
    int code;
  };
  // Letters, space and escape use their ASCII codes, while the arrows have numbers above that
  // range.
  const Case cases[] = {{"up", 273},   {"down", 274},  {"right", 275}, {"left", 276},
                        {"space", 32}, {"escape", 27}, {"a", 97},      {"z", 122}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One object is pressed by name and the other by code, and each is then asked the opposite
    // way, so both directions of the mapping are tested.
    Input by_name, by_code;
    by_name.press_key(c.name);
    by_code.press_key(c.code);
    by_name.begin_frame();
    by_code.begin_frame();
    EXPECT_TRUE(by_name.key_down(c.code));
    EXPECT_TRUE(by_code.key_down(c.name));
    // Makes sure that a press marks its own key alone and that no two keys in the table share a
    // state.
    for (const auto& other : cases) {
      if (other.code == c.code) continue;
      EXPECT_FALSE(by_name.key_down(other.name)) << other.name;
      EXPECT_FALSE(by_code.key_down(other.code)) << other.code;
    }
  }
}

TEST(Input, UnknownKeysAreIgnoredAndLoggedOnce) {
  LogCapture log;
  Input input;
  // The same four unknown keys are pressed in each of three frames, yet each is reported only the
  // first time. Otherwise a wrong key name would fill the log frame after frame.
  for (int frame = 0; frame < 3; ++frame) {
    input.press_key("enter");
    input.press_key("Up");
    input.press_key(13);
    input.press_key("");
    input.begin_frame();
  }
  EXPECT_EQ(1, log.count("\"enter\""));
  EXPECT_EQ(1, log.count("\"Up\""));
  EXPECT_EQ(1, log.count("13"));
  // The fourth line is for the empty name, which is reported like the others.
  EXPECT_EQ(4u, log.lines().size());
  EXPECT_FALSE(input.key_down("enter"));
  EXPECT_FALSE(input.key_down("Up"));
  EXPECT_FALSE(input.key_down(13));
  // Key names are case-sensitive: "Up" was refused and must not have counted as the real key "up".
  EXPECT_FALSE(input.key_down("up"));
}

TEST(Input, PointerAndTiltHoldTheirState) {
  Input input;
  input.set_pointer({12, 700, 0});
  input.set_pointer_button(0, true);
  // Buttons run from 0 to kPointerButtons - 1. The two calls outside that range change nothing,
  // and asking about such a button gives false.
  input.set_pointer_button(Input::kPointerButtons, true);
  input.set_pointer_button(-1, true);
  input.set_tilt({0, -9.8f, 0.5f});
  // Unlike key presses, the pointer, its buttons and the tilt last until they are set again, so
  // two frame starts must not clear them.
  input.begin_frame();
  input.begin_frame();
  EXPECT_EQ((Vec3{12, 700, 0}), input.pointer_position());
  EXPECT_TRUE(input.pointer_button(0));
  EXPECT_FALSE(input.pointer_button(1));
  EXPECT_FALSE(input.pointer_button(Input::kPointerButtons));
  EXPECT_FALSE(input.pointer_button(-1));
  EXPECT_EQ((Vec3{0, -9.8f, 0.5f}), input.tilt());
  input.set_pointer_button(0, false);
  EXPECT_FALSE(input.pointer_button(0));
}

// ---- Application ----

TEST(Application, HeadlessOpenUrlLogsAndRecords) {
  LogCapture log;
  // A new application is headless, so opening an address only logs and records it, and no process
  // is started.
  Application app;
  app.open_url("https://example.org/farm?a=1&b=2");
  app.open_url("mailto:help@example.org");
  EXPECT_EQ(
      (std::vector<std::string>{"https://example.org/farm?a=1&b=2", "mailto:help@example.org"}),
      app.opened_urls());
  ASSERT_EQ(2u, log.lines().size());
  EXPECT_EQ(LogLevel::Info, log.lines()[0].level);
  EXPECT_EQ("open url: https://example.org/farm?a=1&b=2", log.lines()[0].text);
  EXPECT_EQ(0u, app.running_openers());
}

TEST(Application, QuitIsARequestUntilCleared) {
  Application app;
  EXPECT_FALSE(app.quit_requested());
  app.quit();
  // Asking twice is the same as asking once, so a single clear_quit takes the request back.
  app.quit();
  EXPECT_TRUE(app.quit_requested());
  app.clear_quit();
  EXPECT_FALSE(app.quit_requested());
}

TEST(Application, DefaultsToDesktop) {
  EXPECT_EQ(Application::Platform::Desktop, Application().platform());
}

using TempDir = test_support::TempDir;

// Sets an environment variable for the test's lifetime and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because the pointer from getenv may no longer be
    // valid after setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means that the variable must not exist during the test, which differs from
    // being set to an empty string.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object. The tests pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor removes it again.
  std::optional<std::string> old_;
};

TEST(Application, CreateDirectoryMakesParentsAndReportsFolders) {
  TempDir tmp;
  ASSERT_FALSE(tmp.path().empty());
  // None of the three levels exists yet, so one call has to create the parents too.
  const fs::path nested = tmp.path() / "a" / "b" / "c";
  EXPECT_TRUE(Application::create_directory(nested.string()));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(Application::create_directory(nested.string())) << "already there";

  // A plain file in the way fails both as the target and as a parent folder, so true always means
  // that the folder is there.
  const fs::path file = tmp.path() / "file";
  std::ofstream(file) << "x";
  EXPECT_FALSE(Application::create_directory(file.string()));
  EXPECT_FALSE(Application::create_directory((file / "below").string()));
  EXPECT_FALSE(Application::create_directory(""));
}

TEST(Application, PersistentDataFollowsXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg/farm-transport"},
      {nullptr, "/home/u", "/home/u/.local/share/farm-transport"},
      {"", "/home/u", "/home/u/.local/share/farm-transport"},
      // Relative values are not valid data homes.
      {"relative/dir", "/home/u", "/home/u/.local/share/farm-transport"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Both variables are restored at the end of each round, so no case inherits a value from the
    // one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(c.expected, Application().persistent_data_path());
  }
  Application app;
  // A path set by hand takes the place of the one derived from the environment.
  app.set_persistent_data_path("/tmp/saves");
  EXPECT_EQ("/tmp/saves", app.persistent_data_path());
}

TEST(Application, DataPathIsTheExecutablesFolder) {
  const std::string path = Application().data_path();
  EXPECT_TRUE(fs::path(path).is_absolute());
  // program_invocation_name is a GNU extension that may include a folder, so only its last part is
  // looked for in the data path.
  EXPECT_TRUE(fs::exists(fs::path(path) / fs::path(program_invocation_name).filename()));
}

// Puts a stand-in xdg-open first on PATH that writes its argument count and first argument.
class FakeOpener : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    const fs::path script = tmp_.path() / "xdg-open";
    // The script writes to a temporary name and renames the file when it is complete, so the
    // waiting test cannot read half of the output.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$OPENER_OUT.tmp\"\n"
                             "mv \"$OPENER_OUT.tmp\" \"$OPENER_OUT\"\n";
    fs::permissions(script, fs::perms::owner_all);
    // The script's folder comes first so that it is found before a real opener. The system folders
    // stay on the path because the script itself calls mv.
    path_.emplace("PATH", (tmp_.path().string() + ":/usr/bin:/bin").c_str());
    // The child process inherits this variable and learns from it where to write.
    out_.emplace("OPENER_OUT", output().c_str());
    app_.set_headless(false);
  }

  std::string output() const { return (tmp_.path() / "out").string(); }

  // Waits for the opener to write, then for it to be reaped.
  std::string wait_for_opener() {
    // Polls up to 500 times with pauses of 10 ms, about five seconds, and returns an empty string
    // if nothing arrives. The output can appear before the process has ended, so a second loop of
    // the same length waits until it has been collected.
    std::string written;
    for (int i = 0; i < 500 && written.empty(); ++i) {
      std::ifstream in(output());
      written.assign(std::istreambuf_iterator<char>(in), {});
      if (written.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 500 && app_.running_openers() > 0; ++i) {
      app_.reap_openers();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return written;
  }

  TempDir tmp_;
  // Optional because the values depend on the temporary folder and are filled in SetUp. Members
  // are destroyed in reverse order, so the application goes first, then the environment is
  // restored, and the folder goes last.
  std::optional<ScopedEnv> path_, out_;
  Application app_;
};

TEST_F(FakeOpener, UrlArrivesAsOneUntouchedArgument) {
  LogCapture log;
  const std::string marker = (tmp_.path() / "marker").string();
  // Spaces, quotes, a pipe and a command substitution would all be changed or acted on by a shell.
  // The touch command would then leave the marker file behind as evidence.
  const std::string url = "https://example.org/a b?x=1&y=$(touch " + marker + ");echo 'q'\"|*";
  app_.open_url(url);
  // The script writes its argument count before the text, so "1" shows that the spaces did not
  // split the address.
  EXPECT_EQ("1\n" + url, wait_for_opener());
  EXPECT_FALSE(fs::exists(marker)) << "the URL went through a shell";
  EXPECT_EQ(0u, app_.running_openers()) << "opener left unreaped";
  EXPECT_EQ(std::vector<std::string>{url}, app_.opened_urls());
  EXPECT_EQ(0, log.count("open url failed"));
}

// An opener would take a leading dash as an option and not as an address, so no process is
// started. The request is still recorded, which means opened_urls lists what was asked for and not
// what was opened.
TEST_F(FakeOpener, OptionLikeUrlIsRefused) {
  LogCapture log;
  app_.open_url("--version");
  EXPECT_EQ(0u, app_.running_openers());
  EXPECT_EQ(1, log.count("open url refused"));
  EXPECT_EQ(std::vector<std::string>{"--version"}, app_.opened_urls());
}

TEST(Application, MissingOpenerIsWarned) {
  TempDir empty;
  // The folder is empty, so no opener can be found on the path.
  ScopedEnv path("PATH", empty.path().c_str());
  LogCapture log;
  Application app;
  app.set_headless(false);
  app.open_url("https://example.org");
  ASSERT_EQ(1u, log.lines().size());
  EXPECT_EQ(LogLevel::Warning, log.lines()[0].level);
  EXPECT_NE(std::string::npos, log.lines()[0].text.find("open url failed: https://example.org"));
  // A failed start must not leave an entry among the running openers, though the address is still
  // recorded.
  EXPECT_EQ(0u, app.running_openers());
  EXPECT_EQ(1u, app.opened_urls().size());
}

}  // namespace
}  // namespace engine
