// What a schedule reports for one room, as its layouts give it and its
// writer writes it: the sensors each layout needs, or one layout's sensors
// on the room's floor.
#pragma once

#include <cstdint>

#include "floor_coverage.h"
#include "floor_plan.h"
#include "layout.h"

namespace sensor_layout {

struct RoomFigures {
    RoomLayout counts;                // the calculator's fractional counts
    std::uint64_t reportX = 0;        // positions it lists along the length
    std::uint64_t reportY = 0;        // and along the breadth
    double reportCoveredShare = 0.0;  // of the floor, by the calculator's grid
    std::uint64_t covering = 0;       // sensors of the smallest covering grid
    std::uint64_t fewest = 0;         // sensors of the fewest layout found
    std::uint64_t lowerBound = 0;     // no covering needs fewer
    // A room given by its outline has no calculator's grid: only the
    // covering and fewest layouts and the bound.
    bool fromOutline = false;
    // False when a layout of the room needs more sensors than allowed,
    // which for an outline shows only once it is planned, or could not be
    // certified to cover it (then `uncertified`).
    bool planned = true;
    bool uncertified = false;
};

// A schedule's room laid out as one layout asks, as a floor: its outline
// (a rectangle's from the origin), its sensors and their coverage.
struct RoomSensors {
    Floor floor;
    FloorLayout layout;  // with a shortfall when it needs more sensors than allowed
};

}  // namespace sensor_layout
