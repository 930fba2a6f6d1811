// Whether a floor read from a drawing can be planned: an outline that is a
// simple polygon of some area, with columns inside it that touch neither a
// wall nor each other, and every coordinate a finite number of a size that
// double precision plans to well under a millimetre in any unit.
#pragma once

#include <cstddef>
#include <string>

#include "floor_coverage.h"
#include "geometry.h"

namespace sensor_layout {

// Drawings close their polylines by repeating the first corner, and CAD
// programs leave corners on top of each other: each run of equal corners is
// one corner.
Polygon withoutRepeats(const Polygon& ring);

// Coordinates beyond this are refused: at 10^10 a double still resolves
// 2e-6 of a unit.
inline constexpr double kLargestCoordinate = 1e10;

// The most corners a ring may have: every pair of walls is checked for a
// crossing, and no room or column is drawn with more.
inline constexpr std::size_t kMostCorners = 10000;

// Whether two rings touch or cross: an edge of one meets an edge of the
// other.
bool ringsMeet(const Polygon& first, const Polygon& second);

// Why the floor (with its rings cleaned by withoutRepeats) cannot be
// planned, for a message after the room's name ("the outline crosses
// itself: edges 2 and 5"); empty when it can. Edges and corners count from
// 1, in the order the drawing gives them.
std::string floorProblem(const Floor& floor);

}  // namespace sensor_layout
