// What sensor-plan says when no layout keeping the wall clearance covers a
// room.
#pragma once

#include <optional>
#include <string>

#include "floor_plan.h"

namespace sensor_layout {

// Why no layout keeping `clearance` from the walls covers the room `which`
// (its quoted name and where it is); `units` is the drawing's $INSUNITS.
// `mostClearance`, when known, is the largest clearance any spot of the
// room has, below `clearance`: then no RANGE would help. A room whose
// layout the certificate does not show covered is told with its farthest
// point instead.
std::string clearanceShortfall(const std::string& which, const FloorLayout& planned, float clearance,
                               double radius, int units, std::optional<double> mostClearance = std::nullopt);

}  // namespace sensor_layout
