// The box round a polygon, for lattices of test points over a floor.
#pragma once

#include <algorithm>
#include <limits>

#include "geometry.h"

namespace sensor_layout {

struct OutlineBounds {
    double left = std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = -std::numeric_limits<double>::infinity();
};

inline OutlineBounds outlineBounds(const Polygon& polygon) {
    OutlineBounds bounds;
    for (const Point p : polygon) {
        bounds.left = std::min(bounds.left, p.x);
        bounds.bottom = std::min(bounds.bottom, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.top = std::max(bounds.top, p.y);
    }
    return bounds;
}

}  // namespace sensor_layout
