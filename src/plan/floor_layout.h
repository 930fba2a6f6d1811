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

struct FloorLayout {
    std::vector<Point> sensors;  // in the floor's own coordinates; empty when none within the limit covers
    Coverage coverage;           // of `sensors`, as returned
    std::uint64_t lowerBound = 0;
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
FloorLayout planFloor(const Floor& floor, double radius, PlanLayout layout, int effort,
                      std::uint64_t maxSensors);

}  // namespace sensor_layout
