/*
 * Turns the command line into options, runs the game and returns its exit code; a bad option
 * returns 2 and help returns 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/runner.hpp"
#include "platform/engine/log.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::parse_options(args);
  if (!parsed.options) {
    std::fprintf(stderr, "farm-transport: %s\n%s", parsed.error.c_str(), app::usage());
    return 2;
  }
  const app::Options& options = *parsed.options;
  if (options.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  // Raises only the log threshold; lines handed to the callback below still reach stdout.
  if (options.quiet) engine::Log::set_min_level(engine::LogLevel::Error);
  const app::RunResult result = app::run_game(options, [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  });
  return result.exit_code;
}
