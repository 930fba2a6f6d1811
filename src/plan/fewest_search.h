// A layout of as few sensors as the search can find that leaves no point of
// the floor farther than the reach from a sensor: the cheap good layouts
// first (the centred grid, staggered rows, one row for a corridor), then,
// for small counts, a minimax search for layouts of fewer sensors.
#pragma once

#include <cstdint>
#include <vector>

#include "plan.h"
#include "voronoi_cells.h"

namespace sensor_layout {

struct FewestOptions {
    double length = 0.0;
    double breadth = 0.0;
    double radius = 0.0;  // range / 2
    std::uint64_t maxSensors = 0;
    std::uint64_t lowerBound = 0;  // no search below this many
    int effort = 1;
};

struct FewestLayout {
    std::vector<SensorPoint> sensors;  // empty when none within maxSensors was found
    CellCoverage coverage;             // of the sensors as written (float coordinates)
};

// Sensors in the order they are found; the same options give the same
// layout. Every layout returned has been checked from its cells at the float
// coordinates it holds.
FewestLayout findFewest(const FewestOptions& options, const std::vector<SensorPoint>& coveringGrid);

// Staggered rows that cover the floor with the fewest sensors found over the
// per-row counts, or an empty list when none is within `maxSensors`.
std::vector<Point> staggeredRows(double length, double breadth, double radius, std::uint64_t maxSensors);

// The centre of the smallest circle round the points (none: the origin).
Point smallestCircleCentre(const std::vector<Point>& points);

}  // namespace sensor_layout
