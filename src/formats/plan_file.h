// A rectangular room's plan in the format asked for.
#pragma once

#include "output.h"
#include "plan_format.h"
#include "progress.h"
#include "room_plan.h"

namespace sensor_layout {

// The plan in `format`, flushed to the buffer's sink.
void writePlan(OutputBuffer& out, const Plan& plan, PlanFormat format, ListProgress* progress = nullptr);

}  // namespace sensor_layout
