/*
 * Maps level names to objectives and preference keys, and formats level numbers and the countdown.
 * Names are the two-digit scene names, so level_name() must produce the same form that the tables
 * hold. Both look-ups return nullptr for an unknown name, which callers test before use.
 */
#include "game/level/level_texts.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace game {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 10> kObjectives{{
    {"01",
     "TAKE YOUR TRACTOR TO ATTACH THE TROLLEY, FOLLOW THE PATH WITH THE HELP OF THESE "
     "CHECKPOINTS."},
    {"02", "TAKE THE LOGS TO CARPENTER SO HE CAN CUT THE LOGS INTO SMALL PIECES"},
    {"03", "WHEAT IS NEEDED, LOAD THE SACKS OF WHEAT AND TAKE THEM TO HARVESTER"},
    {"04", "TAKE THE WHEAT TO THE HARVESTER AND UNLOAD."},
    {"05", "REACH TO DESTINATION TO DROP GAS DRUMS IN TIME."},
    {"06", "GO TO CARPENTER AND PICK WOOD WHICH HE CUT INTO LITTLE PIECES."},
    {"07", "TAKE THESE WOODS TO FARM."},
    {"08", "TAKE WOOD TO THE CARPENTER"},
    {"09", "REACH TO HARVESTER TO DROP GAS DRUMS IN TIME. BECAUSE HE IS SHORT ON FUEL"},
    {"10", "BRING SOME FERTILIZERS FROM STORE."},
}};

// Each key belongs to the level after the one named, in the form level_key() builds.
constexpr std::array<std::pair<const char*, const char*>, 9> kUnlocks{{
    {"01", "Level02"},
    {"02", "Level03"},
    {"03", "Level04"},
    {"04", "Level05"},
    {"05", "Level06"},
    {"06", "Level07"},
    {"07", "Level08"},
    {"08", "Level09"},
    {"09", "Level10"},
}};

}  // namespace

const char* objective_text(std::string_view level_name) {
  const char* text = nullptr;
  // Every row is tested; the names differ, so at most one matches.
  for (const auto& [name, objective] : kObjectives) {
    // Comparing with a string_view compares characters, not pointers.
    if (level_name == name) text = objective;
  }
  return text;
}

const char* unlock_key(std::string_view level_name) {
  for (const auto& [name, key] : kUnlocks) {
    if (level_name == name) return key;
  }
  return nullptr;
}

std::string level_name(int level) {
  // 7 gives "07" and 10 gives "10"; the zero is added only below 10.
  return (level < 10 ? "0" : "") + std::to_string(level);
}

std::string level_key(int level) {
  return "Level" + level_name(level);
}

std::string countdown_text(float minutes, float seconds) {
  const long m = std::lround(minutes);
  // With 125.4 s left, every_frame() passes 2 and about 5.4, giving "Timer 2 : 05". Its cap of 59
  // keeps 59.7 from rounding up to 60.
  const long s = std::lround(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "Timer %ld : %02ld", m, s);
  return text;
}

}  // namespace game
