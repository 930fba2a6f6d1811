// Corners that do not turn: a wall drawn with a node at every door, traced
// or converted with thousands of corners on one line, walls exactly as a
// plan with fewer corners. The searches work on the fewer; the certificate
// is always of the floor as drawn.
#pragma once

#include "floor_coverage.h"
#include "geometry.h"

namespace sensor_layout {

// The ring without the corners that lie within `tolerance` of the wall
// joining the corners kept either side of them: every corner taken out is
// within `tolerance` of the ring returned, however many are taken out in a
// row. The ring as it is when fewer than three corners would be left.
Polygon withoutStraightCorners(const Polygon& ring, double tolerance);

// The floor with its outline's and columns' straight corners taken out,
// within a billionth of its size.
Floor withoutStraightCorners(const Floor& floor);

}  // namespace sensor_layout
