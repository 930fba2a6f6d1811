// A layout made elsewhere checked on a floor: each of its sensors placed in
// the room it stands in, each room's layout certified as a plan's is, and
// what is wrong told a sentence each.
#pragma once

#include <string>
#include <vector>

#include "floor_job.h"
#include "floor_plan.h"
#include "layout_reader.h"
#include "plan_request.h"

namespace sensor_layout {

struct FloorCheck {
    std::vector<FloorLayout> layouts;  // each room's, `checked`
    // What keeps the layout from passing, in the order found: sensors that
    // stand where they may not, then rooms not covered. None when it passes.
    std::vector<std::string> faults;
    // What may be worth knowing, though it passes: sensors a room could do
    // without, rooms with more sensors than a plan lays; and a summary last.
    std::vector<std::string> notes;
};

// `given`'s sensors on the job's floor, each in the drawing's coordinates
// (a floor in longitude and latitude takes them so too).
FloorCheck checkFloorJob(const FloorJob& job, const PlanRequest& request, const GivenLayout& given);

// The floor planned round `given`'s sensors, which stay where they are,
// each room's kept first, with their labels; those added are numbered on
// from the highest kept label. What is wrong with a kept sensor goes to
// `faults` as a check would say it; `problem` when a room has no plan.
struct FloorKeeping {
    std::vector<FloorLayout> layouts;
    std::vector<std::string> faults;
    std::vector<std::string> notes;
    std::string problem;
};
FloorKeeping keepFloorJob(const FloorJob& job, const PlanRequest& request, const GivenLayout& given);

}  // namespace sensor_layout
