// Whether a rectangular room can be planned within the sensor limit, worked
// out in closed form before any layout is made: the covering grid as its
// sensors are written, and the bounds every layout must meet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid_coverage.h"
#include "room_plan.h"

namespace sensor_layout {

// `count` positions centred in equal steps along `extent`, as floats.
std::vector<float> centredPositions(std::uint64_t count, float extent);

// The smallest centred grid that covers the floor with its sensors where
// they are written: at float coordinates, which can stand a hair off the
// exact grid. A grid that covers only before rounding is passed over for
// the next one that covers after it.
CoveringGrid coveringGridAsWritten(const PlanInput& input);

// Why a plan of `input` would be refused, worked out without building it
// (no positions listed, no search); empty when it would not.
std::string planProblem(const PlanInput& input);

// How a refusal for the sensor limit ends: "more than the N sensors
// --max-sensors allows".
std::string moreThanAllowed(std::uint64_t limit);

// Why a room cannot be planned as a schedule plans it (every layout, each
// within the input's sensor limit), or "".
std::string roomProblem(const PlanInput& input);

}  // namespace sensor_layout
