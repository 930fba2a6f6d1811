// What the browser page makes of a building's room schedule given to it:
// every room planned as `sensor-plan --rooms` plans it, each searched once,
// and the schedule's CSV and JSON as the program writes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schedule_job.h"

namespace sensor_layout {

// The page's schedule fields as typed; "" where not given. `layout` ""
// gives every layout's figures, "covering" or "fewest" each room's sensors.
struct PageScheduleFields {
    std::string layout;
    std::string effort;
    std::string blockedBy;
};

struct PageSchedule {
    // sensor-plan's message ("sensor-plan: ...\n") when it would refuse
    // the schedule or a room; the files are then empty.
    std::string problem;
    std::vector<std::string> notes;  // each told as "sensor-plan: note: ..."
    std::uint64_t rooms = 0;
    std::string csv;
    std::string json;
};

// Plans the schedule `text`, from a file named `fileName`; `roomDone` hears
// of each room as it is planned.
PageSchedule pageSchedule(const PageScheduleFields& fields, const std::string& fileName,
                          const std::string& text, const ScheduleRoomDone& roomDone = {});

}  // namespace sensor_layout
