// What a schedule reports for one room: the sensors each layout needs.
#pragma once

#include <cstdint>
#include <string>

#include "floor_layout.h"
#include "geometry.h"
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
    // A room given by its outline has no calculator's grid: only the
    // covering and fewest layouts and the bound.
    bool fromOutline = false;
    // False when a layout of the room needs more sensors than allowed,
    // which for an outline shows only once it is planned.
    bool planned = true;
};

// Why a room cannot be planned (as a schedule plans it: every layout, each
// within the input's sensor limit), or "".
std::string roomProblem(const PlanInput& input);

// The figures of every layout for one room; the room must have no problem.
RoomFigures roomFigures(const PlanInput& input);

// A schedule's room laid out as `input.layout` asks, as a floor: its
// outline (a rectangle's from the origin), its sensors and their coverage.
// The rectangle's layout is the one sensor-plan gives the room alone at
// the same effort.
struct RoomSensors {
    Floor floor;
    FloorLayout layout;  // with a shortfall when it needs more sensors than allowed
};
RoomSensors roomSensors(const Polygon& outline, const PlanInput& input);

// The figures of the room of `outline`, with `input`'s range, effort and
// limit: each layout planned on the floor.
RoomFigures outlineFigures(const Polygon& outline, const PlanInput& input);

}  // namespace sensor_layout
