/*
 * Hands argument lists to the command-line parser and checks both outcomes: either options are
 * present and the error is empty, or options are absent and the error says what was wrong.
 * Accepted lines are compared field by field with a full set of expected options. Rejected lines
 * are compared with the exact message of the option at fault. Nothing is played here, and a last
 * check keeps the usage text in step with the options.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, NoOptionsPlayTheWholeGameFromTheMenuWithTheDefaults) {
  const app::ParseResult parsed = app::parse_options({});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const app::Options& o = *parsed.options;
  // An absent level, not a level 0, is what stands for playing the whole game.
  EXPECT_FALSE(o.level);
  EXPECT_EQ(1u, o.seed);
  EXPECT_EQ("", o.prefs);
  EXPECT_EQ(3600, o.max_seconds);
  EXPECT_FALSE(o.realtime);
  EXPECT_FALSE(o.quiet);
  EXPECT_FALSE(o.help);
}

TEST(CommandLine, AcceptedOptionsSetWhatTheySay) {
  struct Case {
    Args args;
    app::Options expected;
  };
  // Starts from default options and applies one change, so the expected value also holds the
  // defaults of the fields a row does not name. An option that disturbs another field is caught
  // that way.
  const auto with = [](auto change) {
    app::Options o;
    change(o);
    return o;
  };
  std::vector<Case> cases;
  for (int n = 1; n <= 10; ++n) {
    // The parser wants two digits, so 1 becomes "01" while 10 stays as it is.
    const std::string level = (n < 10 ? "0" : "") + std::to_string(n);
    cases.push_back({{"--level", level}, with([n](app::Options& o) { o.level = n; })});
  }
  // This row and the next are the two ends of an unsigned 64-bit seed: 0 and 2^64 - 1.
  cases.push_back({{"--seed", "0"}, with([](app::Options& o) { o.seed = 0; })});
  cases.push_back({{"--seed", "18446744073709551615"},
                   with([](app::Options& o) { o.seed = 18446744073709551615u; })});
  // The path arrives as one argument, so its space must not split it.
  cases.push_back({{"--prefs", "/tmp/a b/prefs.dat"},
                   with([](app::Options& o) { o.prefs = "/tmp/a b/prefs.dat"; })});
  cases.push_back({{"--max-seconds", "2.5"}, with([](app::Options& o) { o.max_seconds = 2.5; })});
  cases.push_back({{"--max-seconds", "90"}, with([](app::Options& o) { o.max_seconds = 90; })});
  cases.push_back({{"--realtime"}, with([](app::Options& o) { o.realtime = true; })});
  cases.push_back({{"--quiet"}, with([](app::Options& o) { o.quiet = true; })});
  cases.push_back({{"--help"}, with([](app::Options& o) { o.help = true; })});
  cases.push_back({{"-h"}, with([](app::Options& o) { o.help = true; })});
  // Options may be combined in any order, and "05" is read as the decimal number 5.
  cases.push_back({{"--quiet", "--level", "05", "--seed", "7", "--max-seconds", "30"},
                   with([](app::Options& o) {
                     o.quiet = true;
                     o.level = 5;
                     o.seed = 7;
                     o.max_seconds = 30;
                   })});
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args)
      line += a + " ";
    SCOPED_TRACE(line);
    const app::ParseResult parsed = app::parse_options(c.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    const app::Options& o = *parsed.options;
    EXPECT_EQ(c.expected.level, o.level);
    EXPECT_EQ(c.expected.seed, o.seed);
    EXPECT_EQ(c.expected.prefs, o.prefs);
    EXPECT_EQ(c.expected.max_seconds, o.max_seconds);
    EXPECT_EQ(c.expected.realtime, o.realtime);
    EXPECT_EQ(c.expected.quiet, o.quiet);
    EXPECT_EQ(c.expected.help, o.help);
    EXPECT_EQ("", parsed.error);
  }
}

TEST(CommandLine, BadOptionsAreRejectedWithWhatWasWrong) {
  struct Case {
    Args args;
    const char* error;
  };
  // Two digits are required as well as the range: "1" and "001" fail on their length, "00" and
  // "11" on their value. A valid earlier "--level 03" does not excuse a later "--level" without a
  // value.
  const char* kLevel = "--level takes a level number from 01 to 10";
  // A seed that does not fit must be refused, not wrapped: 18446744073709551616 is 2^64 and would
  // turn into 0, and -1 would turn into the largest seed.
  const char* kSeed = "--seed takes a whole number";
  const char* kPrefs = "--prefs takes a file path";
  // "inf", "nan", "0x10" and " 5" are all forms that the C function strtod accepts, so a plain
  // conversion is not enough to refuse them. Zero is refused too, since the limit must be above
  // it.
  const char* kSeconds = "--max-seconds takes a number of seconds above 0";
  // The last three rows fall through to the unknown option message: names are case-sensitive, and
  // "--level" takes one value, which leaves "03" over as an option of its own.
  const Case cases[] = {
      {{"--level", "00"}, kLevel},
      {{"--level", "11"}, kLevel},
      {{"--level", "1"}, kLevel},
      {{"--level", "001"}, kLevel},
      {{"--level", "abc"}, kLevel},
      {{"--level", "-1"}, kLevel},
      {{"--level"}, kLevel},
      {{"--level", "03", "--level"}, kLevel},
      {{"--seed", "-1"}, kSeed},
      {{"--seed", "abc"}, kSeed},
      {{"--seed", "12x"}, kSeed},
      {{"--seed", ""}, kSeed},
      {{"--seed", "18446744073709551616"}, kSeed},
      {{"--seed"}, kSeed},
      {{"--prefs", ""}, kPrefs},
      {{"--prefs"}, kPrefs},
      {{"--max-seconds", "0"}, kSeconds},
      {{"--max-seconds", "-5"}, kSeconds},
      {{"--max-seconds", "abc"}, kSeconds},
      {{"--max-seconds", "5s"}, kSeconds},
      {{"--max-seconds", "inf"}, kSeconds},
      {{"--max-seconds", "nan"}, kSeconds},
      {{"--max-seconds", "0x10"}, kSeconds},
      {{"--max-seconds", " 5"}, kSeconds},
      {{"--max-seconds", ""}, kSeconds},
      {{"--max-seconds"}, kSeconds},
      {{"--fast"}, "unknown option: --fast"},
      {{"--level", "02", "03"}, "unknown option: 03"},
      {{"--Quiet"}, "unknown option: --Quiet"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args)
      line += a + " ";
    SCOPED_TRACE(line);
    const app::ParseResult parsed = app::parse_options(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(c.error, parsed.error);
  }
}

TEST(CommandLine, TheUsageNamesEveryOption) {
  const std::string usage = app::usage();
  for (const char* option : {"--level NN", "--seed N", "--prefs PATH", "--max-seconds S",
                             "--realtime", "--quiet", "--help"}) {
    // The value's placeholder is part of the searched text, so the usage must show which options
    // take one.
    EXPECT_NE(std::string::npos, usage.find(option)) << option;
  }
}

}  // namespace
}  // namespace e2e
