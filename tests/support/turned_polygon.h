// A polygon turned about the origin by `angle` (radians, counter-clockwise)
// and then moved by `offset`: a room as a drawing in survey coordinates
// might hold it.
#pragma once

#include <cmath>

#include "geometry.h"

namespace sensor_layout {

inline Polygon turnedPolygon(const Polygon& polygon, double angle, Point offset) {
    Polygon result;
    result.reserve(polygon.size());
    for (const Point p : polygon) {
        result.push_back({offset.x + p.x * std::cos(angle) - p.y * std::sin(angle),
                          offset.y + p.x * std::sin(angle) + p.y * std::cos(angle)});
    }
    return result;
}

}  // namespace sensor_layout
