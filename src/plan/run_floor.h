// Planning every room of a floor plan drawing (DXF or GeoJSON), each laid
// out and certified before anything is written, so that a room that cannot
// be planned writes nothing.
#pragma once

#include "plan_request.h"

namespace sensor_layout {

int runFloor(const PlanRequest& request);

// --check of a layout on the rectangle RANGE LENGTH BREADTH, as a floor of
// one room in the unit of its numbers.
int runRectangleCheck(const PlanRequest& request);

}  // namespace sensor_layout
