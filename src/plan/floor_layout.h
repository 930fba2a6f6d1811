// Layouts for a floor of any outline: sensors on the floor that leave no
// point of it farther than the reach from one, certified from the cells cut
// to the floor before they are returned.
#pragma once

#include <cstdint>
#include <vector>

#include "floor_coverage.h"
#include "geometry.h"
#include "plan.h"

namespace sensor_layout {

// Why a floor has no layout.
enum class FloorShortfall {
    None,
    TooMany,     // every layout found needs more sensors than allowed
    OutOfReach,  // a point of the floor is farther than the reach from every spot clear of the walls
    // As OutOfReach, but only by a hair that rounding could account for:
    // a spot clear of the walls reaches the point exactly at the limit.
    AtRoundingLimit,
};

struct FloorLayout {
    std::vector<Point> sensors;  // in the floor's own coordinates; empty when there is a shortfall
    Coverage coverage;           // of `sensors`, as returned
    std::uint64_t lowerBound = 0;
    FloorShortfall shortfall = FloorShortfall::None;
    Point outOfReach;  // OutOfReach, AtRoundingLimit: the point no sensor reaches
};

// The fewest discs of `radius` that can cover the floor, at least: its area
// over the most one disc can cover (the inscribed hexagon for a convex
// floor without columns, the disc itself for any other).
std::uint64_t floorLowerBound(const Floor& floor, double radius);

// `layout` Covering: a square grid aligned with the longest wall; Fewest:
// staggered rows aligned with it, at several offsets, with `effort` passes
// taking out sensors that others make unneeded. Either way, sensors on the
// floor, and sensors added where the floor is still out of reach until it
// is all covered. Report is the rectangle's own layout and gives none here.
// With `wallClearance` above 0, sensors stand at least that far from every
// wall and column; where that leaves a point of the floor out of reach of
// any spot they may stand on, the layout says so.
FloorLayout planFloor(const Floor& floor, double radius, PlanLayout layout, int effort,
                      std::uint64_t maxSensors, double wallClearance = 0.0);

}  // namespace sensor_layout
