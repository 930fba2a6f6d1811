// What a schedule reports for one room: the sensors each layout needs.
#pragma once

#include <cstdint>
#include <string>

#include "layout.h"
#include "plan.h"

namespace sensor_layout {

struct RoomFigures {
    RoomLayout counts;                // the calculator's fractional counts
    std::uint64_t reportX = 0;        // positions it lists along the length
    std::uint64_t reportY = 0;        // and along the breadth
    double reportCoveredShare = 0.0;  // of the floor, by the calculator's grid
    std::uint64_t covering = 0;       // sensors of the smallest covering grid
    std::uint64_t fewest = 0;         // sensors of the fewest layout found
    std::uint64_t lowerBound = 0;     // no covering needs fewer
};

// Why a room cannot be planned (as a schedule plans it: every layout, each
// within the input's sensor limit), or "".
std::string roomProblem(const PlanInput& input);

// The figures of every layout for one room; the room must have no problem.
RoomFigures roomFigures(const PlanInput& input);

}  // namespace sensor_layout
