// A floor's layout as the layouts give it and the writers write it: its
// sensors and their certified coverage, or why there is none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"
#include "sight_coverage.h"

namespace sensor_layout {

// Why a floor has no layout.
enum class FloorShortfall {
    None,
    TooMany,     // every layout found needs more sensors than allowed
    OutOfReach,  // a point of the floor is farther than the reach from every spot clear of the walls
    // As OutOfReach, but only by a hair that rounding could account for:
    // a spot clear of the walls reaches the point exactly at the limit.
    AtRoundingLimit,
    // The layout found is not certified to cover the floor, and sensors
    // added where the certificate finds it unseen did not change that.
    Uncertified,
};

struct FloorLayout {
    std::vector<Point> sensors;  // in the floor's own coordinates; empty when there is a shortfall
    Coverage coverage;           // of `sensors`, as returned
    std::uint64_t lowerBound = 0;
    // When corners pairwise more than RANGE apart set the bound: they,
    // each needing a sensor of its own, its proof (none for an area bound).
    std::vector<Point> lowerBoundWitness;
    FloorShortfall shortfall = FloorShortfall::None;
    // What blocked the sensors' view when the coverage was certified.
    SightRule sight = SightRule::None;
    // OutOfReach, AtRoundingLimit: the point no sensor reaches; Uncertified:
    // the farthest point, `coverage` saying how far (infinite when no
    // sensor sees it).
    Point outOfReach;

    // A layout made elsewhere and checked, rather than planned: its sensors
    // stand as given and `coverage` may fall short.
    bool checked = false;
    // Checked: each sensor's label as the layout gives it ("" where it
    // gives none, which is then numbered as a plan's are).
    std::vector<std::string> labels;
    // Checked: the floor no sensor covers, largest first; what the room
    // stays covered without (each sensor alone), what is wrong with a
    // sensor ("" for nothing), a sentence each; and the fewest a plan of
    // the room lays, to set the layout against (0 for none found).
    std::vector<Floor> uncovered;
    std::vector<bool> needless;
    std::vector<std::string> faults;
    std::uint64_t fewest = 0;
    // Planned around sensors already there: the first `kept` of `sensors`.
    std::size_t kept = 0;
};

}  // namespace sensor_layout
