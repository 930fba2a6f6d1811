// A room's plan around the sensors already there (devices installed,
// places fixed by other trades): they stay where they are, and the fewest
// sensors the search finds are added to cover the rest.
#pragma once

#include <cstdint>
#include <vector>

#include "floor_plan.h"

namespace sensor_layout {

// `kept` stand on the room and stay, first in the layout as given; the
// sensors added follow. Two ways are tried: the room's own plan laid over
// the kept sensors, and the kept sensors completed where the floor is
// still out of reach; from each, added sensors the rest cover for are
// taken out, and the fewer that the certificate shows covered wins.
// The room's bound and rule as planFloor gives them; a shortfall when
// neither covers (the plan's own, when it had one).
FloorLayout planAroundKept(const Floor& floor, const Floor* ground, const std::vector<Point>& kept,
                           double radius, int effort, std::uint64_t maxSensors, double wallClearance,
                           SightRule sight);

}  // namespace sensor_layout
