// Sensors kept clear of the walls: a spot is clear when it stands on the
// floor at least a given distance from every wall and every column's edge,
// as detector rules ask (half a metre from walls, say).
#pragma once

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

}  // namespace sensor_layout
