// Sensors kept clear of the walls: a spot is clear when it stands on the
// floor at least a given distance from every wall and every column's edge,
// as detector rules ask (half a metre from walls, say).
#pragma once

#include <cstddef>
#include <optional>

#include "floor_coverage.h"

namespace sensor_layout {

// The distance from `p` to the nearest wall or column's edge.
double wallDistance(Point p, const Floor& floor);

// Whether `p` stands on the floor at least `clearance` (above 0) from every
// wall and column.
bool standsClear(Point p, const Floor& floor, double clearance);

// The clear spot nearest to `p`, when one lies within `within` of it:
// `p` itself when it is clear. Exact but for rounding: the spot found is
// clear, and no clear spot is nearer by more than rounding.
std::optional<Point> nearestClearSpot(Point p, const Floor& floor, double clearance, double within);

// The most wall segments `largestClearance` looks at: its cost grows with
// their cube.
inline constexpr std::size_t kMostWallsForLargestClearance = 64;

// When no spot of the floor is `clearance` from every wall and column: the
// largest clearance any spot has (half the narrowest width of a corridor),
// to a part in 10^12 and never above it. None when some spot is that clear,
// or the floor has more walls than it looks at.
std::optional<double> largestClearance(const Floor& floor, double clearance);

}  // namespace sensor_layout
