// A schedule's rooms planned: the figures of every layout for a room, or
// one layout's sensors.
#pragma once

#include "geometry.h"
#include "room_figures.h"
#include "room_plan.h"
#include "sight_coverage.h"

namespace sensor_layout {

// The figures of every layout for one room; the room must have no problem
// (see roomProblem).
RoomFigures roomFigures(const PlanInput& input);

// A schedule's room laid out as `input.layout` asks. The rectangle's
// layout is the one sensor-plan gives the room alone at the same effort.
// An outline room's sensors cover it under the `sight` rule.
RoomSensors roomSensors(const Polygon& outline, const PlanInput& input, SightRule sight = SightRule::None);

// The figures of the room of `outline`, with `input`'s range, effort and
// limit: each layout planned on the floor.
RoomFigures outlineFigures(const Polygon& outline, const PlanInput& input, SightRule sight = SightRule::None);

}  // namespace sensor_layout
