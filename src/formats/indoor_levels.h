// The levels an indoor map puts its rooms on: OpenStreetMap's `level` tag
// ("0", "-1", "0;1" for a room on two, "0-3" for stairs through four) and
// IMDF's `level_id`, each room given the levels it lies on, so that one
// level of a building can be planned as a floor of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sensor_layout {

// The most levels one range may span ("0-3" spans four): a building's.
inline constexpr long kMostLevelsInRange = 200;

// The levels an OpenStreetMap `level` value names, each written as a level
// is compared and shown: a number without its leading or trailing zeros
// ("01.50" is "1.5", "-0" is "0"), any other text as it is. Items are
// separated by ';'; a range of whole numbers is every level it spans.
std::vector<std::string> osmLevels(std::string_view value);

// A level given as a JSON number, written as osmLevels writes it.
std::string levelOfNumber(double value);

// Levels and how many rooms lie on each, in the order a person lists them:
// numbers from the lowest up, then any other names in the order met.
using LevelCounts = std::vector<std::pair<std::string, std::size_t>>;
void sortLevels(LevelCounts& levels);

}  // namespace sensor_layout
