// A rectangular room's plan as sensor-plan gives it: the calculator's own
// grid, the smallest covering grid, or the fewest layout the search finds.
#pragma once

#include <string>

#include "progress.h"
#include "room_plan.h"

namespace sensor_layout {

struct PlanOutcome {
    Plan plan;
    std::string error;  // why no plan could be made; empty when it was
};

class SearchProgress;

// Inputs must be finite and above 0 (the caller checks and names them).
// `progress`, when given, hears how far a long check of coverage has got,
// and `search` how the fewest layout's search is going.
PlanOutcome makePlan(const PlanInput& input, ListProgress* progress = nullptr,
                     SearchProgress* search = nullptr);

}  // namespace sensor_layout
