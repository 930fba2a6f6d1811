// The levels of an IMDF venue, as its level.geojson gives them: each
// level's id, its ordinal (its place in the building, 0 the ground level,
// the same in every building of the venue) and its name, so that units,
// which name their level by id, are planned by ordinal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sensor_layout {

struct ImdfLevel {
    std::string id;
    std::string ordinal;  // as indoor levels are written ("-1", "0", "2")
    std::string name;     // its short name, else its name; English first
};

// The levels, or none when the text is no IMDF level collection (then
// `problem` says why).
struct ImdfLevels {
    std::vector<ImdfLevel> levels;
    std::string problem;
};
ImdfLevels readImdfLevels(std::string_view text);

}  // namespace sensor_layout
