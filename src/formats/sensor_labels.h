// The names an installer, the schedule and the drawing give the same
// device: each sensor of a floor's plan numbered by room in the drawing's
// order, then in the room's layout's order, after a prefix ("S-001").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sensor_layout {

inline constexpr std::string_view kSensorLabelPrefix = "S-";

// The label of the floor's `number`th sensor (from 1): the prefix and the
// number, at least three digits wide so that labels sort as they count.
std::string sensorLabel(std::string_view prefix, std::uint64_t number);

}  // namespace sensor_layout
