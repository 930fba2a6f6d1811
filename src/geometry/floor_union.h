// Two rooms that lie over each other planned as one: the floor either
// covers, as an indoor map's duplicated or overlapping rooms are meant.
#pragma once

#include <optional>

#include "floor_coverage.h"

namespace sensor_layout {

// The union of the two floors (outline less columns each): one outline and
// its holes, or none when the union is not one piece (the floors do not
// overlap) or could not be formed.
std::optional<Floor> floorUnion(const Floor& a, const Floor& b);

}  // namespace sensor_layout
