// The kinds of file a plan can be written as.
#pragma once

namespace sensor_layout {

// Devices: a floor's device schedule, CSV of every sensor with its label,
// room, place, range and clearance, and each room's count. Pdf: a floor on
// printed sheets, where the program is built with cairo.
enum class PlanFormat { Svg, Csv, Json, Dxf, Devices, Pdf };

}  // namespace sensor_layout
