// Planning every room of a schedule: the schedule at the request's path
// ("-": standard input), every room checked before anything is written,
// then planned and written one at a time.
#pragma once

#include "plan_request.h"

namespace sensor_layout {

int runSchedule(const PlanRequest& request);

}  // namespace sensor_layout
