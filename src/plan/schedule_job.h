// Planning a schedule's rooms, each once, into one or more outputs: the
// program writes one, the browser page both CSV and JSON from one search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "output.h"
#include "plan_format.h"
#include "plan_request.h"
#include "progress.h"
#include "schedule_reader.h"

namespace sensor_layout {

// A schedule's first reading: how many rooms it lists, what of it is not
// read (a sentence each, told as "note: ..."), and why it cannot be planned
// ("" when it can), for a schedule named `where` in messages. `copy`, when
// given, receives every byte read.
struct ScheduleCount {
    std::uint64_t rooms = 0;
    std::vector<std::string> notes;
    std::string problem;
};
ScheduleCount countScheduleRooms(std::FILE* source, const PlanInput& options, std::FILE* copy,
                                 const std::string& where);

// Where one output goes, and as what: Csv or Json, or with the request's
// `scheduleSensors` also Devices. `toTerminal`: CSV names show their
// control characters escaped.
struct ScheduleOutput {
    OutputBuffer* out = nullptr;
    PlanFormat format = PlanFormat::Csv;
    bool toTerminal = false;
};

struct ScheduleRun {
    std::uint64_t done = 0;  // rooms planned and written
    // A room given by its outline that needs more sensors than allowed, as
    // a message; "" when none.
    std::string unplanned;
    // How the schedule read now differs from its first reading (it changed
    // in between); "" when it does not.
    std::string changed;
};

// Called as each room is planned, with how many are done of how many.
using ScheduleRoomDone =
    std::function<void(const ScheduleRoom& room, std::uint64_t done, std::uint64_t rooms)>;

// Plans each room `reader` gives and writes it to every output; `rooms` is
// how many the first reading found. The outputs are finished only when
// every room was planned and the schedule did not change.
ScheduleRun planScheduleRooms(ScheduleReader& reader, std::uint64_t rooms, const PlanRequest& request,
                              const std::vector<ScheduleOutput>& outputs, ListProgress* progress = nullptr,
                              const ScheduleRoomDone& roomDone = {});

}  // namespace sensor_layout
