// The farthest any point of a rectangular floor lies from its nearest
// sensor, by brute force over a lattice of points, each against every
// sensor: slow, simple, and never above the true value, for checking the
// exact figures from the sensors' cells.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry.h"

namespace sensor_layout {

inline double latticeFarthest(const std::vector<Point>& sensors, double length, double breadth, int steps) {
    double farthest = 0.0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const Point p{length * i / steps, breadth * j / steps};
            double nearest = std::numeric_limits<double>::infinity();
            for (const Point s : sensors) nearest = std::min(nearest, std::hypot(p.x - s.x, p.y - s.y));
            farthest = std::max(farthest, nearest);
        }
    }
    return farthest;
}

}  // namespace sensor_layout
