// Setting out a sensor as an installer does: its distances, square off, to
// the two nearest walls that run across each other, so that it can be
// placed with a tape from them.
#pragma once

#include <array>

#include "floor_coverage.h"

namespace sensor_layout {

struct WallOffset {
    bool found = false;
    double distance = 0.0;  // from the sensor to the wall's nearest point
    Point toward;           // the unit direction from the sensor to that point
};

// The nearest wall (an edge of the outline or of a column), and the nearest
// of those whose direction from the sensor is 45 to 135 degrees off the
// first's (else the nearest other). A sensor on a wall is 0 from it, its
// direction the wall's normal into the floor's side it stands on.
std::array<WallOffset, 2> settingOut(const Floor& floor, Point sensor);

}  // namespace sensor_layout
