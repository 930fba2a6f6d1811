// A building's room schedule: a CSV of rooms in, the sensors each layout
// needs per room out, streamed so that any number of rooms fits in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "layout.h"
#include "output.h"
#include "plan.h"

namespace sensor_layout {

// One room as read from a schedule.
struct ScheduleRoom {
    std::uint64_t line = 0;  // the line its record starts on, from 1
    std::string name;
    PlanInput input;
};

// Reads the schedule's records: a header "name,range,length,breadth", then
// one room a record. Fields may be quoted as spreadsheets write them (commas,
// quotes doubled, line breaks inside quotes); blank lines are skipped; a
// UTF-8 byte order mark and CR LF line ends are accepted. Each field is at
// most kMaxField bytes, so a line of any length cannot exhaust memory.
class ScheduleReader {
public:
    static constexpr std::size_t kMaxField = 4096;

    // Reads from `file`; with `copy`, every byte read is also written there.
    ScheduleReader(std::FILE* file, const PlanInput& options, std::FILE* copy = nullptr);
    // The next room; false at the end, or at a problem (then problem() says
    // what, naming the line and the field).
    bool next(ScheduleRoom& room);
    const std::string& problem() const { return problem_; }

private:
    int get();
    // One record's fields; false at the end of input.
    bool record(std::string (&fields)[5], int& count, std::uint64_t& line);

    std::FILE* file_;
    std::FILE* copy_;
    PlanInput options_;
    std::uint64_t line_ = 1;
    bool headerRead_ = false;
    bool atStart_ = true;
    std::string problem_;
};

// What a schedule reports for one room.
struct RoomFigures {
    RoomLayout counts;                // the calculator's fractional counts
    std::uint64_t reportX = 0;        // positions it lists along the length
    std::uint64_t reportY = 0;        // and along the breadth
    double reportCoveredShare = 0.0;  // of the floor, by the calculator's grid
    std::uint64_t covering = 0;       // sensors of the smallest covering grid
    std::uint64_t fewest = 0;         // sensors of the fewest layout found
    std::uint64_t lowerBound = 0;     // no covering needs fewer
};

// Why a room cannot be planned (as a schedule plans it: every layout), or "".
std::string roomProblem(const PlanInput& input);

// The figures of every layout for one room; the room must have no problem.
RoomFigures roomFigures(const PlanInput& input);

// The schedule's output, as CSV (a header, a line a room, a total line) or
// as one JSON document of the same figures.
class ScheduleWriter {
public:
    ScheduleWriter(OutputBuffer& out, bool json);
    void room(const ScheduleRoom& room, const RoomFigures& figures);
    void finish();

private:
    OutputBuffer& out_;
    bool json_;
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
