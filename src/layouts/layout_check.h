// A layout made elsewhere (a plan moved by hand, drawn in another tool),
// checked on one room as a plan is certified: its coverage by the same
// certificate, the floor it leaves out, the sensors the room keeps covered
// without, and the fewest a plan lays with the room's lower bound to set it
// against.
#pragma once

#include <cstdint>
#include <vector>

#include "floor_plan.h"
#include "room_plan.h"

namespace sensor_layout {

// `sensors` stand on the room (the caller has placed them); `ground`, when
// given, is where they may stand, as for planFloor. `effort` and
// `maxSensors` are the plan's, for the fewest it lays. The result is
// `checked`, with `uncovered`, `needless` and `fewest` filled and no
// `faults` (what is wrong with a sensor is the caller's to say).
// checkLayout's certificate alone, for a layout changed as one watches:
// coverage, the floor left out and the sensors the room could do without;
// no bound, no plan.
FloorLayout checkedCoverage(const Floor& floor, const std::vector<Point>& sensors, double radius,
                            SightRule sight);

FloorLayout checkLayout(const Floor& floor, const Floor* ground, const std::vector<Point>& sensors,
                        double radius, int effort, std::uint64_t maxSensors, double wallClearance,
                        SightRule sight);

}  // namespace sensor_layout
