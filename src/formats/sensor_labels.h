// The names an installer, the schedule and the drawing give the same
// device: each sensor of a floor's plan numbered by room in the drawing's
// order, then in the room's layout's order, after a prefix ("S-001").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "floor_plan.h"

namespace sensor_layout {

inline constexpr std::string_view kSensorLabelPrefix = "S-";

// The label of the floor's `number`th sensor (from 1): the prefix and the
// number, at least three digits wide so that labels sort as they count.
std::string sensorLabel(std::string_view prefix, std::uint64_t number);

// Sensor `i` of a room's layout, the floor's `number`th: its own label
// when a checked layout gives one, else numbered.
std::string layoutLabel(const FloorLayout& layout, std::size_t i, std::string_view prefix,
                        std::uint64_t number);

// The number of a label of the prefix ("S-014" of "S-" is 14), or 0 for a
// label of another prefix or not a number (up to 18 digits) after it: what
// labels given to new sensors are numbered on from.
std::uint64_t labelNumber(std::string_view label, std::string_view prefix);

}  // namespace sensor_layout
