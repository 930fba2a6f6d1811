// Planning every room of a floor plan drawing (DXF or GeoJSON), each laid
// out and certified before anything is written, so that a room that cannot
// be planned writes nothing.
#pragma once

#include "plan_request.h"

namespace sensor_layout {

int runFloor(const PlanRequest& request);

}  // namespace sensor_layout
