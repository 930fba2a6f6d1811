// Planning one rectangular room: its layout made, checked and written in
// the format asked for.
#pragma once

#include "plan_request.h"

namespace sensor_layout {

int runRoom(const PlanRequest& request);

}  // namespace sensor_layout
