// A schedule's output: for each room the sensors each layout needs, as CSV
// (a header, a line a room, a total line) or as one JSON document of the
// same figures, written as the rooms are planned.
#pragma once

#include <cstdint>

#include "output.h"
#include "room_figures.h"
#include "schedule_reader.h"

namespace sensor_layout {

class ScheduleWriter {
public:
    // `toTerminal`: CSV names show their control characters escaped.
    ScheduleWriter(OutputBuffer& out, bool json, bool toTerminal = false);
    void room(const ScheduleRoom& room, const RoomFigures& figures);
    void finish();

private:
    void jsonRoom(const ScheduleRoom& room, const RoomFigures& figures);
    void csvRoom(const ScheduleRoom& room, const RoomFigures& figures);

    OutputBuffer& out_;
    bool json_;
    bool toTerminal_;
    bool first_ = true;
    std::uint64_t rooms_ = 0;
    std::uint64_t reportSensors_ = 0;
    std::uint64_t covering_ = 0;
    std::uint64_t fewest_ = 0;
    std::uint64_t lowerBound_ = 0;
    double area_ = 0.0;
    double coveredArea_ = 0.0;
};

}  // namespace sensor_layout
