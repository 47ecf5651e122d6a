#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::optional<int> level;   // --level NN: play that level alone (1 to 10)
  std::uint64_t seed = 1;     // --seed N
  std::string prefs;          // --prefs PATH (empty: the user's data folder)
  double max_seconds = 3600;  // --max-seconds S: simulated seconds before the run gives up
  bool realtime = false;      // --realtime: pace frames to the wall clock
  bool quiet = false;         // --quiet: only the summary
  bool help = false;          // --help
};

struct ParseResult {
  std::optional<Options> options;  // empty on an error
  std::string error;               // what was wrong, for the user
};

ParseResult parse_options(const std::vector<std::string>& args);
const char* usage();

}  // namespace app
