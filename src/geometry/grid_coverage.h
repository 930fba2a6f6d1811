// How well a grid of sensors covers the floor: exact figures in double
// precision, from closed-form areas rather than sampling.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace sensor_layout {

// Area of the disc of radius `radius` centred at (cx, cy) that lies inside
// the rectangle [x0, x1] x [y0, y1].
double discRectangleArea(double cx, double cy, double radius, double x0, double x1, double y0, double y1);

// Coverage of the floor [0, length] x [0, breadth] by sensors at every (x, y)
// with x from `xs` and y from `ys`, each reaching range / 2. Each point's
// nearest sensor is the one whose cell (between the midpoints of the grid)
// holds it, so the covered part of a cell is its sensor's disc within it.
Coverage gridCoverage(std::vector<double> xs, std::vector<double> ys, double length, double breadth,
                      double range);

// The largest distance from a point of the floor to the nearest sensor of
// the grid of every (x, y): the largest gaps along each axis, combined.
double gridFarthest(std::vector<double> xs, std::vector<double> ys, double length, double breadth);

struct CoveringGrid {
    std::uint64_t nx = 0;  // along the length
    std::uint64_t ny = 0;  // along the breadth
    bool found = false;    // false when it would need more than the limit
};

// The centred grid with the fewest sensors, at ((i + 1/2) length / nx,
// (j + 1/2) breadth / ny), that leaves no point farther than range / 2 from a
// sensor: (length / 2nx)^2 + (breadth / 2ny)^2 <= (range / 2)^2. Ties go to the
// squarer grid. Grids of more than `maxSensors` are not considered.
CoveringGrid smallestCoveringGrid(double length, double breadth, double range, std::uint64_t maxSensors);

}  // namespace sensor_layout
