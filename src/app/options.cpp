/*
 * Turns the arguments into an Options value in one pass from left to right, stopping at the first
 * error. The small parsers check the whole text and return false on bad input, which parse_options
 * turns into a message for the user. A repeated option overwrites the earlier value.
 */
#include "app/options.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

bool parse_level(const std::string& text, int& level) {
  // Exactly two digits: "07" gives 7, while "7" is refused here and "00" or "11" by the range test
  // below.
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
    return false;
  }
  level = (text[0] - '0') * 10 + (text[1] - '0');
  return level >= 1 && level <= 10;
}

bool parse_unsigned(const std::string& text, std::uint64_t& value) {
  // strtoull alone would skip leading blanks and accept a sign, turning "-1" into a huge number.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  value = v;
  return true;
}

bool parse_seconds(const std::string& text, double& value) {
  // Plain decimal only: strtod alone would also take leading blanks, hex and "inf".
  if (text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  // The first character rules out a sign, so "+5" fails although the set above contains a plus;
  // "1e3" passes and gives 1000.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // A lone "." converts nothing, which leaves `end` on the dot and fails the second test.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0) return false;
  value = v;
  return true;
}

}  // namespace

const char* usage() {
  return "usage: farm-transport [--level NN] [--seed N] [--prefs PATH] [--max-seconds S]\n"
         "                      [--realtime] [--quiet] [--help]\n"
         "  --level NN       play level NN (01 to 10) alone; without it the game starts at the "
         "menu\n"
         "                   and the autopilot plays every level in turn\n"
         "  --seed N         seed of the game's random source (default 1)\n"
         "  --prefs PATH     preference file (default: the user's data folder)\n"
         "  --max-seconds S  give up after S seconds of simulated time (default 3600)\n"
         "  --realtime       pace the frames to the wall clock\n"
         "  --quiet          print only the summary\n"
         "  --help, -h       print this text\n";
}

ParseResult parse_options(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the following argument and moves `i` past it, so the loop does not read it as an
    // option. It is taken whatever it looks like: after --prefs, "--quiet" would be the path.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad option after --help is still an error.
      o.help = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--level") {
      int level = 0;
      if (!value(v) || !parse_level(v, level)) {
        // The empty first member is what tells the caller that parsing failed.
        return {{}, "--level takes a level number from 01 to 10"};
      }
      o.level = level;
    } else if (a == "--seed") {
      if (!value(v) || !parse_unsigned(v, o.seed)) return {{}, "--seed takes a whole number"};
    } else if (a == "--prefs") {
      if (!value(v) || v.empty()) return {{}, "--prefs takes a file path"};
      o.prefs = v;
    } else if (a == "--max-seconds") {
      if (!value(v) || !parse_seconds(v, o.max_seconds)) {
        return {{}, "--max-seconds takes a number of seconds above 0"};
      }
    } else {
      return {{}, "unknown option: " + a};
    }
  }
  return {o, {}};
}

}  // namespace app
